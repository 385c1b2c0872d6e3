/*
 * Turns calls on a source into mixer commands and keeps enough state here to answer isPlaying
 * without asking the mixer. The own clip is followed through mainVoice_, which StartVoice sets and
 * which Stop, or the service on hearing that the voice ended, returns to 0; one-shots get voice
 * ids but are not followed. Two flags hold the own clip: paused_ for the caller's Pause and
 * resumeOnEnable_ for a loop held by OnDisable. Without a service the commands are dropped while
 * this state still changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioService.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

using detail::MixCommand;

// Every live source, for the service's once-a-frame pass. Main thread only.
std::vector<AudioSource*>& Registry() {
    // Built on first use, so a source constructed during static initialisation still finds the
    // list ready.
    static std::vector<AudioSource*> all;
    return all;
}

uint32_t g_nextSourceId = 1;
uint32_t g_nextVoiceId = 1;

uint32_t NextVoiceId() {
    uint32_t id = g_nextVoiceId++;
    // After 4294967295 the counter wraps to 0 and is moved on to 1, so no voice gets the id that
    // mainVoice_ reads as silence.
    if (g_nextVoiceId == 0) g_nextVoiceId = 1;  // 0 means "none"
    return id;
}

void SendToMixer(MixCommand c) {
    if (AudioService* s = AudioService::Current()) s->Submit(std::move(c));
}

}  // namespace

AudioSource::AudioSource() : id_(g_nextSourceId++) { Registry().push_back(this); }

AudioSource::~AudioSource() {
    auto& all = Registry();
    // Sync and CollectEnded walk this list and follow its pointers, so a destroyed source must
    // leave it. The mixer knows the source by id only, which is why its voices can still be
    // stopped afterwards.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    MixCommand c;
    c.kind = MixCommand::Kind::StopSource;
    c.source = id_;
    SendToMixer(std::move(c));
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

float AudioSource::EffectiveGain() const {
    // Written as a negated comparison so that a NaN volume also gives 0.
    if (mute || !isActiveAndEnabled() || !(volume > 0.0f)) return 0.0f;
    return std::min(volume, 1.0f);
}

float AudioSource::EffectivePitch() const {
    if (std::isnan(pitch)) return 1.0f;
    // Zero and negative pitches become 0.05, so the mixer is never asked for a voice that stands
    // still or runs backwards.
    return std::clamp(pitch, 0.05f, 4.0f);
}

void AudioSource::StartVoice(const AudioClipPtr& c, float scale, bool main) {
    uint32_t voice = NextVoiceId();
    if (main) {
        mainVoice_ = voice;
        sentLoop_ = loop;
    }
    AudioService* service = AudioService::Current();
    if (!service) return;
    float gain = EffectiveGain(), p = EffectivePitch();
    // Both commands below carry these values, so they are noted as sent; otherwise the next Sync
    // would repeat them.
    sentGain_ = gain;
    sentPitch_ = p;
    // Bring voices already playing on this source to the same gain and pitch.
    MixCommand set;
    set.kind = MixCommand::Kind::SetSource;
    set.source = id_;
    set.gain = gain;
    set.pitch = p;
    service->Submit(std::move(set));
    MixCommand start;
    start.kind = MixCommand::Kind::Start;
    start.voice = voice;
    start.source = id_;
    start.clip = c;
    start.gain = gain;
    // The scale travels apart from the gain because a later SetSource replaces the gain of the
    // whole source and knows nothing of one-shot scales.
    start.scale = scale;
    start.pitch = p;
    start.loop = main && loop;
    start.main = main;
    service->Submit(std::move(start));
    service->NotePlay(*this, *c, !main, std::min(std::max(volume, 0.0f), 1.0f) * scale);
}

void AudioSource::Play() {
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + gameObject()->name() + "': Play with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on '" + gameObject()->name() + "' is disabled; Play ignored");
        return;
    }
    // Stops the old own voice alone, so one-shots play on through a restart.
    if (mainVoice_) {
        MixCommand stop;
        stop.kind = MixCommand::Kind::StopVoice;
        stop.voice = mainVoice_;
        SendToMixer(std::move(stop));
    }
    if (paused_) {
        // Pause holds the whole source; a fresh Play sounds again, one-shots included.
        MixCommand resume;
        resume.kind = MixCommand::Kind::PauseSource;
        resume.source = id_;
        resume.paused = false;
        SendToMixer(std::move(resume));
    }
    paused_ = false;
    resumeOnEnable_ = false;
    StartVoice(clip, 1.0f, true);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) {
        Debug::LogWarning("AudioSource on '" + gameObject()->name() + "': PlayOneShot with no clip");
        return;
    }
    if (!isActiveAndEnabled()) return;  // a disabled source is silent
    // Also turns away a NaN scale, which fails every comparison.
    if (!(volumeScale > 0.0f)) return;
    StartVoice(c, std::min(volumeScale, 4.0f), false);
}

void AudioSource::Stop() {
    MixCommand c;
    c.kind = MixCommand::Kind::StopSource;
    c.source = id_;
    SendToMixer(std::move(c));
    // Cleared now and not when the mixer reports the end, so isPlaying is false as soon as Stop
    // returns; the later report then matches no voice.
    mainVoice_ = 0;
    paused_ = false;
    resumeOnEnable_ = false;
}

void AudioSource::Pause() {
    // Needs an own clip in progress, so a source that plays only one-shots does not pause.
    if (!mainVoice_ || paused_) return;
    paused_ = true;
    MixCommand c;
    c.kind = MixCommand::Kind::PauseSource;
    c.source = id_;
    c.paused = true;
    SendToMixer(std::move(c));
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    MixCommand c;
    c.kind = MixCommand::Kind::PauseSource;
    c.source = id_;
    c.paused = false;
    SendToMixer(std::move(c));
}

bool AudioSource::isPlaying() const { return mainVoice_ != 0 && !paused_ && !resumeOnEnable_; }

void AudioSource::OnEnable() {
    // Comes before the playOnAwake test and returns, or a held loop would start again from the
    // beginning.
    if (resumeOnEnable_) {
        resumeOnEnable_ = false;
        MixCommand c;
        c.kind = MixCommand::Kind::PauseSource;
        c.source = id_;
        c.paused = false;
        SendToMixer(std::move(c));
        return;
    }
    if (firstEnable_) {
        firstEnable_ = false;
        pendingAutoPlay_ = true;  // AddComponent gets here before the caller can set clip and playOnAwake
        return;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::Start() { ResolveAutoPlay(); }

void AudioSource::ResolveAutoPlay() {
    if (!pendingAutoPlay_) return;
    // Start and the service's Sync both call this; clearing the flag first lets whichever comes
    // first decide, and the clip starts once.
    pendingAutoPlay_ = false;
    if (playOnAwake && clip && isActiveAndEnabled()) Play();
}

void AudioSource::OnDisable() {
    // Disabling before that decision drops it. firstEnable_ is already false, so the next OnEnable
    // tests playOnAwake directly.
    pendingAutoPlay_ = false;
    if (mainVoice_ && !paused_ && loop) {
        // A loop (engine, music) picks up where it was when the object comes back.
        MixCommand stopShots;
        stopShots.kind = MixCommand::Kind::StopSource;
        stopShots.source = id_;
        // PauseSource holds the one-shots too, so they are stopped first; otherwise their
        // remainders would sound when the loop resumes.
        stopShots.oneShotsOnly = true;
        SendToMixer(std::move(stopShots));
        MixCommand pause;
        pause.kind = MixCommand::Kind::PauseSource;
        pause.source = id_;
        pause.paused = true;
        SendToMixer(std::move(pause));
        resumeOnEnable_ = true;
        return;
    }
    // A clip paused by the caller keeps its voice, so UnPause can still continue it.
    if (!paused_) Stop();
}

}  // namespace engine
