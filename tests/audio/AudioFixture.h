#pragma once
// A running engine with the null audio output, a test tone, and the RMS of
// what the mixer produces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace audiotest {

constexpr int kRate = 48000;

// A 1 kHz sine of `amplitude` lasting `seconds` (a whole number of cycles per 48 samples).
inline engine::AudioClipPtr Tone(float seconds, float amplitude = 0.25f, const char* name = "tone") {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 1000.0 * i / kRate));
    return engine::AudioClip::Create(name, std::move(s), 1, kRate);
}

inline float Rms(const std::vector<float>& stereo) {
    double sum = 0;
    for (size_t i = 0; i < stereo.size(); i += 2) sum += double(stereo[i]) * stereo[i];
    return static_cast<float>(std::sqrt(sum / (stereo.size() / 2)));
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        engine::AudioListener::SetVolume(1.0f);
        audio = engine.AddService(std::make_unique<engine::AudioService>());
    }
    ~AudioTest() override { engine::AudioListener::SetVolume(1.0f); }

    engine::AudioSource* MakeSource(const char* name = "speaker") {
        return engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    }
    // RMS of the next block the mixer produces (0.1 s).
    float NextRms() {
        std::vector<float> block(2 * kRate / 10);
        audio->Mix(block.data(), kRate / 10);
        return Rms(block);
    }

    engine::Engine engine;
    engine::AudioService* audio = nullptr;
};

}  // namespace audiotest
