#include <gtest/gtest.h>

#include <vector>

#include "AudioFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Template.h"

using audiotest::AudioTest;
using audiotest::Tone;
using engine::AudioListener;

namespace {

constexpr float kToneRms = 0.25f / 1.41421356f;  // RMS of the default test tone

TEST_F(AudioTest, NullOutputRecordsPlaysAndKeepsTime) {
    engine::AudioSource* horn = MakeSource("Horn");
    auto clip = Tone(0.5f);
    horn->clip = clip;
    horn->Play();
    horn->PlayOneShot(Tone(0.1f, 0.25f, "blip"), 0.5f);
    horn->PlayOneShot(Tone(0.1f, 0.25f, "blip"));
    ASSERT_EQ(audio->playLog().size(), 3u);
    EXPECT_EQ(audio->playLog()[0].clip, "tone");
    EXPECT_EQ(audio->playLog()[0].object, "Horn");
    EXPECT_FALSE(audio->playLog()[0].oneShot);
    EXPECT_TRUE(audio->playLog()[1].oneShot);
    EXPECT_FLOAT_EQ(audio->playLog()[1].volume, 0.5f);
    EXPECT_EQ(audio->PlayCount("blip"), 2);
    EXPECT_EQ(audio->PlayCount("tone"), 1);
    EXPECT_EQ(audio->PlayCount("never"), 0);

    // The null output runs at frame time, so a clip ends when its length (over its
    // pitch) has passed.
    struct Case {
        float pitch, endsAfter;
    };
    for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}, Case{0.5f, 1.0f}}) {
        horn->pitch = c.pitch;
        horn->Play();
        double start = engine.clock().unscaledTime, ended = -1;
        for (int i = 0; i < 120 && ended < 0; ++i) {
            engine.Frame(1.0 / 60);
            if (!horn->isPlaying()) ended = engine.clock().unscaledTime - start;
        }
        EXPECT_NEAR(ended, c.endsAfter, 2.0 / 60) << "pitch " << c.pitch;
    }

    // A loop plays until stopped.
    horn->loop = true;
    horn->Play();
    engine.RunFor(1.5);
    EXPECT_TRUE(horn->isPlaying());
    horn->Stop();
    EXPECT_FALSE(horn->isPlaying());
    engine.Frame(1.0 / 60);
    EXPECT_EQ(audio->activeVoices(), 0u);
}

TEST_F(AudioTest, OneShotsSumWithTheSourceVolume) {
    struct Case {
        std::vector<float> scales;  // one one-shot per entry, started together
        float volume;
        bool mute;
        float expected;  // RMS relative to one tone at full volume
    };
    const Case cases[] = {
        {{1.0f}, 1.0f, false, 1.0f},
        {{1.0f, 1.0f}, 1.0f, false, 2.0f},  // in phase: amplitudes add
        {{0.5f}, 1.0f, false, 0.5f},
        {{1.0f, 0.5f}, 0.5f, false, 0.75f},  // the source volume scales its one-shots
        {{1.0f}, 1.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        engine::AudioSource* s = MakeSource();
        s->volume = c.volume;
        s->mute = c.mute;
        for (float scale : c.scales) s->PlayOneShot(Tone(1.0f), scale);
        EXPECT_NEAR(NextRms(), c.expected * kToneRms, 0.01f * kToneRms + 1e-5f)
            << c.scales.size() << " one-shots at volume " << c.volume;
        s->Stop();
        NextRms();  // let the stop fade out
    }
}

TEST_F(AudioTest, ListenerVolumeScalesEverything) {
    engine::AudioSource* s = MakeSource();
    s->clip = Tone(1.0f);
    s->loop = true;
    s->Play();
    for (float v : {1.0f, 0.5f, 0.25f, 0.0f}) {
        AudioListener::SetVolume(v);
        NextRms();  // the change ramps over one block
        EXPECT_NEAR(NextRms(), v * kToneRms, 0.01f * kToneRms + 1e-5f) << "volume " << v;
    }
    AudioListener::SetVolume(7.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::volume(), 0.0f);

    // Many loud voices at once: the output is held to full scale, never beyond.
    AudioListener::SetVolume(1.0f);
    engine::AudioSource* loud = MakeSource();
    for (int i = 0; i < 8; ++i) loud->PlayOneShot(Tone(0.5f, 1.0f));
    std::vector<float> block(2 * 4800);
    audio->Mix(block.data(), 4800);
    float peak = 0;
    for (float x : block) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.99f);
}

TEST_F(AudioTest, DisabledSourceIsSilentAndComesBackAsItWas) {
    engine::AudioSource* engineSound = MakeSource("engine");
    engineSound->clip = Tone(1.0f);
    engineSound->loop = true;
    engineSound->Play();
    EXPECT_NEAR(NextRms(), kToneRms, 0.01f);

    engineSound->SetEnabled(false);
    EXPECT_FALSE(engineSound->isPlaying());
    engineSound->PlayOneShot(Tone(0.5f));  // a disabled source stays silent
    NextRms();
    EXPECT_EQ(NextRms(), 0.0f);
    engineSound->SetEnabled(true);  // the loop resumes: no new play
    EXPECT_TRUE(engineSound->isPlaying());
    NextRms();
    EXPECT_NEAR(NextRms(), kToneRms, 0.01f);
    EXPECT_EQ(audio->PlayCount("tone"), 1);

    engineSound->gameObject()->SetActive(false);  // an inactive object silences it too
    NextRms();
    EXPECT_EQ(NextRms(), 0.0f);
    engineSound->gameObject()->SetActive(true);
    EXPECT_TRUE(engineSound->isPlaying());

    // playOnAwake, set after AddComponent as code does: plays once set up, and again on each enable.
    engine::AudioSource* music = MakeSource("music");
    music->clip = Tone(0.5f, 0.25f, "music");
    music->playOnAwake = true;
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio->PlayCount("music"), 1);
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->SetEnabled(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio->PlayCount("music"), 2);

    engine::AudioSource* quiet = MakeSource("quiet");
    quiet->clip = Tone(0.5f, 0.25f, "quiet");
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(quiet->isPlaying());  // without playOnAwake nothing starts by itself
}

TEST_F(AudioTest, PauseHoldsThePlaceAndDestroyStopsTheVoices) {
    engine::AudioSource* s = MakeSource();
    s->clip = Tone(0.3f);
    s->Play();
    engine.RunFor(0.1);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    engine.RunFor(1.0);  // paused time does not use up the clip
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.1);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.2);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    s->PlayOneShot(Tone(2.0f));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(audio->activeVoices(), 2u);
    engine::Destroy(s->gameObject());
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(audio->activeVoices(), 0u);
}

TEST_F(AudioTest, BeyondTheVoiceLimitSoundsAreDroppedAndSaySo) {
    engine::AudioSource* crowd = MakeSource("crowd");
    for (int i = 0; i < 70; ++i) crowd->PlayOneShot(Tone(1.0f));
    engine::AudioSource* late = MakeSource("late");
    late->clip = Tone(1.0f, 0.25f, "late");
    late->Play();
    engine::Debug::ClearCaptured();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(audio->activeVoices(), 64u);
    EXPECT_FALSE(late->isPlaying());  // refused, not stuck "playing"
    EXPECT_TRUE(engine::Debug::Contains("voices are playing"));
}

}  // namespace
