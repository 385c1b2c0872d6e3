/*
 * Runs a looping effect and a one-shot effect on one engine clock, and checks playing and being
 * alive as separate states, because an effect that has stopped emitting still holds particles
 * until they age out.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

TEST(Particles, PlayStopAndOneShotBursts) {
    Engine engine;
    auto* rain = GameObject::Create("Rain")->AddComponent<ParticleSystem>();
    rain->ApplyPreset(ParticlePreset::Rain);  // loops, starts on its own
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->ApplyPreset(ParticlePreset::Sparks);  // waits for Play
    engine.RunFrames(30);
    EXPECT_TRUE(rain->isPlaying());
    EXPECT_GT(rain->particleCount(), 50);
    EXPECT_FALSE(sparks->IsAlive());

    sparks->Play();
    EXPECT_TRUE(sparks->isPlaying());
    // No frame runs between Play and this check, so the burst has to exist as soon as Play
    // returns.
    EXPECT_GT(sparks->particleCount(), 0);
    engine.RunFor(0.5);
    EXPECT_FALSE(sparks->isPlaying()) << "a one-shot cycle ends by itself";
    engine.RunFor(1.0);
    EXPECT_FALSE(sparks->IsAlive()) << "and its particles die within their lifetime";

    rain->Stop();
    EXPECT_FALSE(rain->isPlaying());
    EXPECT_TRUE(rain->IsAlive());  // falling drops finish
    engine.RunFor(1.5);
    EXPECT_EQ(rain->particleCount(), 0);
    // Deactivating clears at once.
    rain->Play();
    // Refills the system first; a zero count after deactivation would prove nothing if it were
    // already empty.
    engine.RunFrames(5);
    rain->gameObject()->SetActive(false);
    EXPECT_EQ(rain->particleCount(), 0);
}
