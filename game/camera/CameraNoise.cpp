/*
 * Adds a wandering offset to a transform's local position and angles. Update hands the strength to
 * ApplyNoise, which draws new random targets when the timer runs out, eases the offsets towards
 * them and writes the result scaled by the weight. Timer, offsets, targets and velocities are
 * static, so they outlive any one component until ResetShared zeroes them.
 */
#include "game/camera/CameraNoise.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Mathf;
using engine::Vector3;

float CameraNoise::noiseTimer = 0;
Vector3 CameraNoise::noisePosOffset, CameraNoise::noiseRotOffset;
Vector3 CameraNoise::noiseTargetPosOffset, CameraNoise::noiseTargetRotOffset;
Vector3 CameraNoise::noiseCamPosVel, CameraNoise::noiseCamRotVel;

void CameraNoise::ResetShared() {
    noiseTimer = 0;
    noisePosOffset = noiseRotOffset = noiseTargetPosOffset = noiseTargetRotOffset = Vector3::zero();
    noiseCamPosVel = noiseCamRotVel = Vector3::zero();
}

void CameraNoise::Update() {
    if (steadyCamEffect > 0) ApplyNoise(steadyCamEffect, 1.0f);
}

void CameraNoise::ApplyNoise(float magnitude, float weight) {
    // A stronger shake is both wider and quicker: magnitude 0.5 gives 0.3 m, 7.5 degrees and a
    // smoothing time of 2 s.
    const float positionAmplitude = Mathf::Lerp(0.2f, 0.4f, magnitude);  // m
    const float angleAmplitude = Mathf::Lerp(5.0f, 10.0f, magnitude);    // degrees
    const float smoothTime = Mathf::Lerp(3.0f, 1.0f, magnitude);         // s
    if (noiseTimer <= 0) {
        noiseTimer = engine::Random::Range(0.2f, 0.3f);
        noiseTargetPosOffset = engine::Random::insideUnitSphere() * positionAmplitude;
        noiseTargetRotOffset = engine::Random::insideUnitSphere() * angleAmplitude;
    }
    const float dt = engine::Time::deltaTime();
    noiseTimer -= dt;
    // Smoothing takes 1 to 3 s but targets last under a third of a second, so the offset is still
    // on its way when the goal moves. The velocity kept between calls makes it bend towards the
    // new goal without a jerk.
    noisePosOffset =
        Vector3::SmoothDamp(noisePosOffset, noiseTargetPosOffset, noiseCamPosVel, smoothTime, dt);
    noiseRotOffset =
        Vector3::SmoothDamp(noiseRotOffset, noiseTargetRotOffset, noiseCamRotVel, smoothTime, dt);
    const float w = Mathf::Clamp01(weight);
    transform()->SetLocalPosition(noisePosOffset * w);
    transform()->SetLocalEulerAngles(noiseRotOffset * w);
}
