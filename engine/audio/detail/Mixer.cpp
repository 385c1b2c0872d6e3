/*
 * Mixes playing clips into stereo blocks and carries their ends back to the thread that started
 * them. Submit queues commands in pending_; Render swaps them out, runs Apply on them in order,
 * has MixVoice add the voices to the block, then applies the master gain and clamps. Finished
 * voices gather in endedHere_ and move to ended_, where TakeEnded collects them. mutex_ covers
 * just those two shared queues, so no lock is held while mixing.
 */
#include "engine/audio/detail/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {
    voices_.reserve(kMaxVoices);  // the audio thread never grows it
    endedHere_.reserve(kMaxVoices * 2);
}

void Mixer::Submit(std::vector<MixCommand>& batch) {
    if (batch.empty()) return;
    std::lock_guard lock(mutex_);
    for (auto& c : batch) pending_.push_back(std::move(c));
    batch.clear();
}

void Mixer::SetMaster(float gain) {
    // The negated test also turns NaN into 0, since NaN fails every comparison.
    if (!(gain >= 0.0f)) gain = 0.0f;
    master_.store(std::min(gain, 1.0f), std::memory_order_relaxed);
}

void Mixer::TakeEnded(std::vector<VoiceEnded>& out) {
    std::lock_guard lock(mutex_);
    for (auto& e : ended_) out.push_back(std::move(e));
    ended_.clear();
}

void Mixer::Apply(MixCommand& c) {
    auto forSource = [&](auto&& fn) {
        for (Voice& v : voices_)
            if (v.source == c.source) fn(v);
    };
    switch (c.kind) {
        case MixCommand::Kind::Start:
            // A start that cannot play still produces an ended entry, so the caller gets its clip
            // back. Zero-frame clips must stop here, because MixVoice reads sample 0 and wraps by
            // the frame count.
            if (!c.clip || c.clip->frames() == 0 || voices_.size() >= kMaxVoices) {
                bool full = voices_.size() >= kMaxVoices;
                endedHere_.push_back({c.voice, c.source, std::move(c.clip), full});
                break;
            }
            // No ramp in: a clip's own attack is part of its sound.
            voices_.push_back({c.voice, c.source, std::move(c.clip), 0.0, c.gain, c.scale, c.pitch,
                               c.gain * c.scale, c.main, c.loop, false, false});
            break;
        case MixCommand::Kind::StopVoice:
            for (Voice& v : voices_)
                if (v.id == c.voice) v.stopping = true;
            break;
        case MixCommand::Kind::StopSource:
            forSource([&](Voice& v) {
                if (!c.oneShotsOnly || !v.main) v.stopping = true;
            });
            break;
        case MixCommand::Kind::PauseSource:
            forSource([&](Voice& v) { v.paused = c.paused; });
            break;
        case MixCommand::Kind::SetSource:
            forSource([&](Voice& v) {
                v.sourceGain = c.gain;
                v.pitch = c.pitch;
            });
            break;
        case MixCommand::Kind::SetLoop:
            for (Voice& v : voices_)
                if (v.id == c.voice) v.loop = c.loop;
            break;
    }
}

bool Mixer::MixVoice(Voice& v, float* out, int frames) {
    float target = (v.paused || v.stopping) ? 0.0f : v.sourceGain * v.scale;
    if (v.gain == 0.0f && target == 0.0f) return !v.stopping;  // silent: a paused voice keeps its place
    const std::vector<float>& s = v.clip->samples();
    const int ch = v.clip->channels();
    const size_t n = v.clip->frames();
    // Clip frames to advance per output frame: a 22050 Hz clip at pitch 1 on a 48000 Hz device
    // moves 0.459 frames each time.
    const double step = static_cast<double>(v.pitch) * v.clip->frequency() / rate_;
    const float g0 = v.gain, dg = (target - v.gain) / static_cast<float>(frames);
    bool alive = true;
    for (int i = 0; i < frames; ++i) {
        size_t i0 = static_cast<size_t>(v.position);
        // The neighbour to blend with. Past the last frame a loop blends towards frame 0, while a
        // one-shot repeats its last frame rather than read beyond the end.
        size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        float frac = static_cast<float>(v.position - static_cast<double>(i0));
        float g = g0 + dg * static_cast<float>(i + 1);
        float l0 = s[i0 * ch], l1 = s[i1 * ch];
        float left = l0 + (l1 - l0) * frac;
        float right = left;
        if (ch == 2) {
            float r0 = s[i0 * 2 + 1], r1 = s[i1 * 2 + 1];
            right = r0 + (r1 - r0) * frac;
        }
        out[2 * i] += left * g;
        out[2 * i + 1] += right * g;
        v.position += step;
        if (v.position >= static_cast<double>(n)) {
            if (!v.loop) {
                alive = false;
                break;
            }
            // Keeps the fraction, so the loop stays in time: with 100 frames, position 100.4
            // becomes 0.4.
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
    }
    // Storing the exact target matters because the silence test above compares with 0, which a
    // rounded ramp could miss. A stopping voice ends here, after fading out over this block.
    v.gain = target;
    return alive && !v.stopping;
}

void Mixer::Render(float* out, int frames) {
    {
        // work_ is empty at this point, so the swap leaves pending_ empty and holds the lock only
        // briefly.
        std::lock_guard lock(mutex_);
        work_.swap(pending_);
    }
    for (auto& c : work_) Apply(c);
    work_.clear();

    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    if (frames > 0) {
        for (size_t i = 0; i < voices_.size();) {
            if (MixVoice(voices_[i], out, frames)) {
                ++i;
                continue;
            }
            // The clip is moved out before the erase, and i stays put because the next voice
            // slides into this slot.
            endedHere_.push_back({voices_[i].id, voices_[i].source, std::move(voices_[i].clip)});
            voices_.erase(voices_.begin() + static_cast<long>(i));
        }
        const float m0 = masterNow_, m1 = master_.load(std::memory_order_relaxed);
        const float dm = (m1 - m0) / static_cast<float>(frames);
        for (int i = 0; i < frames; ++i) {
            // Ramps from the last block's master gain to reach the new one on the final frame.
            float m = m0 + dm * static_cast<float>(i + 1);
            out[2 * i] = std::clamp(out[2 * i] * m, -1.0f, 1.0f);
            out[2 * i + 1] = std::clamp(out[2 * i + 1] * m, -1.0f, 1.0f);
        }
        masterNow_ = m1;
    }
    active_.store(voices_.size(), std::memory_order_relaxed);
    if (!endedHere_.empty()) {
        std::lock_guard lock(mutex_);
        for (auto& e : endedHere_) ended_.push_back(std::move(e));
        endedHere_.clear();
    }
}

}  // namespace engine::detail
