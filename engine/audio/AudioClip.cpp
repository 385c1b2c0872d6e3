/*
 * Makes immutable shared clips along one path: LoadWav reads a file and passes its bytes to
 * FromWavBytes, which decodes them and passes the samples to Create. Create alone constructs
 * clips, so decoded and synthesised sound meet the same checks. A failed check at each stage gives
 * a log line and a null pointer, which callers must test for.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/audio/detail/WavReader.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
constexpr uintmax_t kMaxWavBytes = 64u << 20;
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        Debug::LogError("Audio: clip '" + name + "' has " + std::to_string(channels) +
                        " channels (1 or 2 play)");
        return nullptr;
    }
    if (sampleRate < kMinRate || sampleRate > kMaxRate) {
        Debug::LogError("Audio: clip '" + name + "' has a sample rate of " + std::to_string(sampleRate) +
                        " Hz");
        return nullptr;
    }
    // Keeps whole frames only: 7 stereo samples become 6, so frames() times channels() equals the
    // sample count.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0.0f;
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

AudioClipPtr AudioClip::FromWavBytes(std::span<const unsigned char> bytes, std::string name,
                                     const std::string& what) {
    detail::WavData data;
    std::string error;
    if (!detail::DecodeWav(bytes, data, error)) {
        Debug::LogWarning("Audio: " + what + ": " + error);
        return nullptr;
    }
    return Create(std::move(name), std::move(data.samples), data.channels, data.sampleRate);
}

AudioClipPtr AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    if (name.empty()) name = file.stem().string();
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        Debug::LogWarning("Audio: " + file.string() + ": cannot be read (" + ec.message() + ")");
        return nullptr;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxWavBytes) {
        Debug::LogWarning("Audio: " + file.string() + ": larger than 64 MiB; not loaded");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken delivers fewer bytes. The buffer is cut to what
    // arrived, and since such a read also sets eof, the check below lets it through for the
    // decoder to judge.
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (!in && !in.eof()) {
        Debug::LogWarning("Audio: " + file.string() + ": read failed");
        return nullptr;
    }
    return FromWavBytes(bytes, std::move(name), file.string());
}

}  // namespace engine
