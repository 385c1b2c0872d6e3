#pragma once
// The software mixer: voices (a clip playing for a source) summed into float
// stereo at the device rate, with per-source gain and pitch and the listener's
// master gain. The main thread hands over commands in batches (Submit); the
// audio thread applies them at the start of each Render, so a frame's changes
// land together. Gains ramp across one block, so starts, stops, pauses and
// volume steps do not click. Voices that end go back to the main thread with
// their clip (TakeEnded), so clips are freed there, not on the audio thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

using VoiceId = uint32_t;
using SourceId = uint32_t;

struct MixCommand {
    enum class Kind : uint8_t { Start, StopVoice, StopSource, PauseSource, SetSource, SetLoop };
    Kind kind = Kind::Start;
    VoiceId voice = 0;
    SourceId source = 0;
    AudioClipPtr clip;          // Start
    float gain = 1;             // Start, SetSource: the source's volume (0 while muted or disabled)
    float scale = 1;            // Start: a one-shot's volume scale
    float pitch = 1;            // Start, SetSource: playback rate factor
    bool loop = false;          // Start, SetLoop
    bool main = false;          // Start: the source's own clip (not a one-shot)
    bool oneShotsOnly = false;  // StopSource: keep the source's own clip
    bool paused = false;        // PauseSource
};

struct VoiceEnded {
    VoiceId voice;
    SourceId source;
    AudioClipPtr clip;
    bool refused = false;  // never started: every voice was taken
};

class Mixer {
public:
    static constexpr size_t kMaxVoices = 64;  // further starts are refused (reported as ended)

    explicit Mixer(int sampleRate);
    int sampleRate() const { return rate_; }

    // Main thread. Takes the commands out of `batch` (left empty).
    void Submit(std::vector<MixCommand>& batch);
    // Any thread. The listener's volume, 0..1.
    void SetMaster(float gain);
    // The audio thread (or the main thread for the null device): overwrites `out`
    // with `frames` interleaved stereo frames.
    void Render(float* out, int frames);
    // Main thread: voices that finished or were stopped since the last call.
    void TakeEnded(std::vector<VoiceEnded>& out);
    size_t activeVoices() const { return active_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        VoiceId id;
        SourceId source;
        AudioClipPtr clip;
        double position;  // in clip frames
        float sourceGain, scale, pitch;
        float gain;  // reached at the end of the last block
        bool main;   // the source's own clip, not a one-shot
        bool loop, paused, stopping;
    };
    void Apply(MixCommand& c);
    // Adds one voice into out; false when it has ended.
    bool MixVoice(Voice& v, float* out, int frames);

    const int rate_;
    std::mutex mutex_;
    std::vector<MixCommand> pending_;  // guarded by mutex_
    std::vector<VoiceEnded> ended_;    // guarded by mutex_
    // Render side only:
    std::vector<MixCommand> work_;
    std::vector<Voice> voices_;
    std::vector<VoiceEnded> endedHere_;
    float masterNow_ = 1.0f;
    std::atomic<float> master_{1.0f};
    std::atomic<size_t> active_{0};
};

}  // namespace engine::detail
