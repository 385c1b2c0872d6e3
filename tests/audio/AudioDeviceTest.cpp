// The SDL output on SDL's "dummy" driver: a real audio thread pulling the mixer
// at real-time pace, with no sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioFixture.h"

namespace {

TEST(AudioDevice, TheAudioThreadPlaysClipsToTheEnd) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine;
    engine::AudioConfig config;
    config.output = engine::AudioOutput::Device;
    config.bufferFrames = 512;
    auto* audio = engine.AddService(std::make_unique<engine::AudioService>(config));
    ASSERT_TRUE(audio->deviceOpen());

    auto* s = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
    s->clip = audiotest::Tone(0.2f);
    s->Play();
    s->PlayOneShot(audiotest::Tone(0.1f));
    auto start = std::chrono::steady_clock::now();
    bool sawVoices = false;
    while (s->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        engine.Frame(1.0 / 60);  // the frame only hands over commands and collects ended voices
        sawVoices = sawVoices || audio->activeVoices() > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sawVoices);
    EXPECT_FALSE(s->isPlaying());
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.15);  // pulled at real-time pace, not all at once

    // Pausing the application holds the device; a looping clip then waits.
    s->loop = true;
    s->Play();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(s->isPlaying());
    engine.Shutdown();  // closes the device while the source still plays
}

}  // namespace
