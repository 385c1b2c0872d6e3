/*
 * Carries the state of the sources to the mixer once a frame and brings word of finished voices
 * back. Commands collect in a pending list; Sync adds changed gains, pitches and loop flags to it
 * and hands over the batch, and CollectEnded clears the sources whose own clip is done. With a
 * device open, SDL pulls the samples; without one, Audio renders and discards as many frames as
 * the clock has covered, or Mix gives them to its caller. Sync has to come before the render, or
 * this frame's changes would miss the block.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/audio/detail/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
AudioService* g_current = nullptr;
}

struct AudioService::Impl {
    AudioConfig config;
    std::unique_ptr<detail::Mixer> mixer;  // declared before the device: the device stops first
    std::unique_ptr<detail::SdlAudioDevice> device;
    std::vector<detail::MixCommand> pending;  // this frame's commands, main thread
    std::vector<detail::VoiceEnded> ended;
    std::vector<float> scratch;  // null output's discarded mix
    double owedFrames = 0;       // null output: fractional frames carried over
    bool warnedFull = false;     // the voice limit was reported
};

AudioService::AudioService(AudioConfig config) : impl_(std::make_unique<Impl>()) {
    config.sampleRate = std::clamp(config.sampleRate, AudioClip::kMinRate, AudioClip::kMaxRate);
    config.bufferFrames = std::clamp(config.bufferFrames, 64, 8192);
    impl_->config = config;
    impl_->mixer = std::make_unique<detail::Mixer>(config.sampleRate);
    if (config.output == AudioOutput::Device) {
        std::string error;
        // The device takes a reference to the mixer, so the mixer is built first. A null result is
        // not fatal: Audio tests this pointer each frame and renders to the null output instead.
        impl_->device = detail::SdlAudioDevice::Open(*impl_->mixer, config.bufferFrames, error);
        if (impl_->device)
            Debug::Log("Audio: playing through SDL '" + impl_->device->driver() + "' at " +
                       std::to_string(config.sampleRate) + " Hz");
        else
            Debug::LogWarning("Audio: no sound device (" + error + "); continuing without sound");
    }
    ClipLibrary::Load(config.soundFolder);
    if (g_current) Debug::LogWarning("Audio: a second AudioService replaces the first");
    g_current = this;
}

AudioService::~AudioService() {
    Quit();
    // If a second service has taken over, destroying the first must leave the pointer to the
    // second in place.
    if (g_current == this) g_current = nullptr;
}

AudioService* AudioService::Current() { return g_current; }

bool AudioService::deviceOpen() const { return impl_->device != nullptr; }
int AudioService::sampleRate() const { return impl_->config.sampleRate; }
size_t AudioService::activeVoices() const { return impl_->mixer->activeVoices(); }

// Nothing reaches the mixer before the next Sync, so the commands of a frame arrive together in
// the order they were made, such as the stop and the start of a restarted clip.
void AudioService::Submit(detail::MixCommand&& command) { impl_->pending.push_back(std::move(command)); }

void AudioService::NotePlay(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
    Engine* e = Engine::TryCurrent();
    PlayRecord r;
    r.clip = clip.name();
    r.object = source.gameObject() ? source.gameObject()->name() : std::string();
    r.oneShot = oneShot;
    r.volume = volume;
    r.time = e ? e->clock().time : 0.0;
    // Counted apart from the log, so PlayCount still includes plays whose records have been pushed
    // out of it.
    ++counts_[r.clip];
    log_.push_back(std::move(r));
    if (log_.size() > kPlayLogLength) log_.pop_front();
}

int AudioService::PlayCount(const std::string& clipName) const {
    auto it = counts_.find(clipName);
    return it == counts_.end() ? 0 : it->second;
}

void AudioService::ClearPlayLog() {
    log_.clear();
    counts_.clear();
}

void AudioService::Sync() {
    for (AudioSource* s : AudioSource::All()) {
        // Comes before the comparison below because it may call Play, which queues a voice and
        // updates the sent values; the new voice then goes out in this same batch.
        s->ResolveAutoPlay();
        float gain = s->EffectiveGain(), pitch = s->EffectivePitch();
        // Only differences are sent, so a steady source costs no commands. Neither value can be
        // NaN, which would differ from itself and be sent again every frame, and the initial -1
        // lies outside both ranges, so a new source is sent at least once.
        if (gain != s->sentGain_ || pitch != s->sentPitch_) {
            detail::MixCommand c;
            c.kind = detail::MixCommand::Kind::SetSource;
            c.source = s->id_;
            c.gain = gain;
            c.pitch = pitch;
            Submit(std::move(c));
            s->sentGain_ = gain;
            s->sentPitch_ = pitch;
        }
        // Only the own clip can loop, so the change is addressed to that voice and not to the
        // whole source.
        if (s->mainVoice_ && s->loop != s->sentLoop_) {
            detail::MixCommand c;
            c.kind = detail::MixCommand::Kind::SetLoop;
            c.voice = s->mainVoice_;
            c.loop = s->loop;
            Submit(std::move(c));
            s->sentLoop_ = s->loop;
        }
    }
    impl_->mixer->SetMaster(AudioListener::volume());
    impl_->mixer->Submit(impl_->pending);
}

void AudioService::CollectEnded() {
    impl_->ended.clear();
    impl_->mixer->TakeEnded(impl_->ended);
    if (impl_->ended.empty()) return;
    // The flag is not reset, so a full mixer is reported once per service and not once for each
    // dropped sound.
    for (const auto& e : impl_->ended)
        if (e.refused && !impl_->warnedFull) {
            impl_->warnedFull = true;
            Debug::LogWarning("Audio: all " + std::to_string(detail::Mixer::kMaxVoices) +
                              " voices are playing; '" + (e.clip ? e.clip->name() : std::string("?")) +
                              "' and later sounds were dropped");
        }
    for (AudioSource* s : AudioSource::All())
        for (const auto& e : impl_->ended)
            if (e.source == s->id_ && e.voice == s->mainVoice_) {
                s->mainVoice_ = 0;
                s->paused_ = false;
                s->resumeOnEnable_ = false;
            }
    impl_->ended.clear();  // the clips are released here, on the main thread
}

void AudioService::Audio() {
    Sync();
    if (!impl_->device) {
        // The null output keeps time with the frames, so clips end when they would have.
        Engine* e = Engine::TryCurrent();
        double dt = e ? e->clock().unscaledDeltaTime : 0.0;
        // At 48000 Hz a frame of 1/60 s owes 800 sample frames. One of 1/144 s owes 333.33: 333
        // are rendered and the rest carries over, so rounding does not make clips drift behind the
        // clock. Unscaled time keeps them ending when game time is slowed.
        impl_->owedFrames += std::max(0.0, dt) * impl_->config.sampleRate;
        // Beyond a few seconds (a huge --fixed-dt) the rest is forgiven: nothing plays that long unheard.
        impl_->owedFrames = std::min(impl_->owedFrames, 5.0 * impl_->config.sampleRate);
        constexpr int kChunk = 4096;
        impl_->scratch.resize(2 * kChunk);
        while (impl_->owedFrames >= 1.0) {
            // Rendered in pieces that fit the scratch buffer: the full 5 s at 48000 Hz, 240000
            // frames, takes 58 chunks of 4096 and a last one of 2432.
            int frames = static_cast<int>(std::min<double>(impl_->owedFrames, kChunk));
            impl_->mixer->Render(impl_->scratch.data(), frames);
            impl_->owedFrames -= frames;
        }
    }
    CollectEnded();
}

void AudioService::Mix(float* out, int frames) {
    if (impl_->device) {
        Debug::LogWarning("Audio: Mix is for the null output; the device pulls its own samples");
        // The caller gets silence instead of an untouched buffer; a frame holds two floats, and a
        // negative count writes nothing.
        std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
        return;
    }
    Sync();
    impl_->mixer->Render(out, frames);
    CollectEnded();
}

void AudioService::ApplicationPause(bool paused) {
    // The null output needs no pausing, as it advances only when Audio or Mix is called.
    if (impl_->device) impl_->device->SetPaused(paused);
}

// The mixer stays alive, so sources may still submit commands afterwards, and a later Audio call
// falls back to the null output. A second call does nothing.
void AudioService::Quit() { impl_->device.reset(); }

}  // namespace engine
