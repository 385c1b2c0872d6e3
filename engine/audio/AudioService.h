#pragma once
// The audio service: owns the mixer and the output, either an SDL device (the
// mixer runs on SDL's audio thread) or the null output of headless runs, which
// mixes on the main thread at frame time into nothing, so clips still end on
// time and tests can pull the mixed signal. Every play is recorded (a count per
// clip and a log of the latest calls) for tests and telemetry. Builds the clip
// library when created. The app creates one; AudioSource finds it through Current().
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

namespace detail {
struct MixCommand;
}

class AudioSource;
class AudioClip;

enum class AudioOutput { Null, Device };

struct AudioConfig {
    AudioOutput output = AudioOutput::Null;
    int sampleRate = 48000;
    int bufferFrames = 1024;  // device block: about 21 ms at 48 kHz
    // A <clip name>.wav here replaces the synthesised clip of that name.
    std::filesystem::path soundFolder;
};

struct PlayRecord {
    std::string clip;    // clip name
    std::string object;  // name of the source's object
    bool oneShot = false;
    float volume = 1;  // source volume × one-shot scale, before mute and the listener
    double time = 0;   // game time of the call
};

class AudioService : public EngineService {
public:
    static constexpr size_t kPlayLogLength = 4096;  // the oldest records go first

    // A device that will not open is logged and the service carries on with the null output.
    explicit AudioService(AudioConfig config = {});
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    static AudioService* Current();

    void Audio() override;
    void ApplicationPause(bool paused) override;
    void Quit() override;

    bool deviceOpen() const;
    int sampleRate() const;
    size_t activeVoices() const;

    // Null output only (tests, benchmarks): hands over this frame's changes, then
    // mixes the next `frames` interleaved stereo frames into `out`.
    void Mix(float* out, int frames);

    int PlayCount(const std::string& clipName) const;
    const std::deque<PlayRecord>& playLog() const { return log_; }
    void ClearPlayLog();

    // --- used by AudioSource ---
    void Submit(detail::MixCommand&& command);
    void NotePlay(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume);

private:
    struct Impl;
    void Sync();          // source parameters and queued commands to the mixer
    void CollectEnded();  // voices the mixer finished

    std::unique_ptr<Impl> impl_;
    std::deque<PlayRecord> log_;
    std::unordered_map<std::string, int> counts_;
};

}  // namespace engine
