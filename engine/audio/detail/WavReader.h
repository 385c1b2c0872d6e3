#pragma once
// Decodes RIFF/WAVE bytes into interleaved float samples. Every size read from
// the file is checked against the bytes actually present; the reason for a
// refusal is returned for the caller to log.
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

struct WavData {
    std::vector<float> samples;
    int channels = 0;
    int sampleRate = 0;
};

// True on success; otherwise `error` says what is wrong.
bool DecodeWav(std::span<const unsigned char> bytes, WavData& out, std::string& error);

}  // namespace engine::detail
