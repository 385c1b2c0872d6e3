#pragma once
// A sound emitter on a scene object: its own clip (Play, loop) plus any number
// of one-shots on top. Sound is not positional: every source plays at its volume
// in both ears. Game code sets the fields at any time; AudioService hands the
// changes to the mixer once a frame. Without an AudioService nothing sounds, but
// isPlaying still follows Play and Stop.
//
// Disabled (or on an inactive object) a source is silent: a looping clip pauses
// and resumes where it was when re-enabled; anything else stops, and a
// playOnAwake source starts its clip again on enable. The first time, playOnAwake
// is looked at once whoever created the source has set it up (before its first
// Update, or at the end of that frame), as AddComponent enables it at once.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioService;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate: 2 plays an octave up in half the time (0.05..4)
    bool loop = false;
    // Off by default: scenes are built in code, so a source plays when told to
    // unless its builder asks for this.
    bool playOnAwake = false;
    bool mute = false;

    AudioSource();
    ~AudioSource() override;

    // Starts the clip from the beginning (restarting it if it plays).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever this source plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // The source's own clip is sounding (not paused, not disabled, not finished).
    bool isPlaying() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    friend class AudioService;
    static const std::vector<AudioSource*>& All();
    float EffectiveGain() const;
    float EffectivePitch() const;
    void ResolveAutoPlay();
    void StartVoice(const AudioClipPtr& c, float scale, bool main);

    uint32_t id_;
    uint32_t mainVoice_ = 0;       // 0: the own clip is not playing
    bool paused_ = false;          // Pause()
    bool resumeOnEnable_ = false;  // a looping clip paused by OnDisable
    bool firstEnable_ = true;
    bool pendingAutoPlay_ = false;  // first enable: playOnAwake decided once the creator set the fields
    float sentGain_ = -1, sentPitch_ = -1;
    bool sentLoop_ = false;
};

}  // namespace engine
