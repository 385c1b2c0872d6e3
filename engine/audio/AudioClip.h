#pragma once
// A piece of sound: interleaved float samples in -1..1, one or two channels, at
// its own sample rate. Clips are immutable once made, and shared: sources and
// the mixer's voices hold them by shared pointer, so a clip lives as long as
// something may still play it (including the audio thread).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kMinRate = 8000, kMaxRate = 192000;

    // Null (with a log line) when channels is not 1 or 2 or the rate is outside
    // kMinRate..kMaxRate. Non-finite samples become 0; a trailing partial frame is dropped.
    static AudioClipPtr Create(std::string name, std::vector<float> samples, int channels, int sampleRate);
    // A RIFF/WAVE file: PCM 8/16/24/32-bit or 32-bit float, mono or stereo, up to
    // 64 MiB. Null with a log line naming the file and the problem when it is not one.
    static AudioClipPtr LoadWav(const std::filesystem::path& file, std::string name = {});
    // The same from bytes in memory; `what` names them in messages.
    static AudioClipPtr FromWavBytes(std::span<const unsigned char> bytes, std::string name,
                                     const std::string& what);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return rate_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(rate_); }  // seconds

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int rate)
        : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), rate_(rate) {}

    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int rate_;
};

}  // namespace engine
