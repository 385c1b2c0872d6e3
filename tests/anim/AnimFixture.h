#pragma once
// Shared set-up of the animation tests: a running engine with the animation
// service, a captured quiet log, and small helpers to read poses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace animtest {

class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        engine::Debug::SetQuiet(true);
        engine::Debug::ClearCaptured();
        service = engine.AddService(std::make_unique<engine::AnimationService>());
    }
    ~AnimTest() override { engine::Debug::SetQuiet(false); }

    engine::Engine engine;
    engine::AnimationService* service = nullptr;
};

// Signed yaw in degrees, in (-180, 180], of a rotation about +Y only.
inline float Yaw(const engine::Quaternion& q) {
    return engine::Mathf::DeltaAngle(0.0f, 2.0f * std::atan2(q.y, q.w) * engine::Mathf::Rad2Deg);
}

// A clip holding "Bone" (or `target`) at one yaw for its whole length.
inline std::shared_ptr<engine::AnimationClip> HoldYaw(const char* name, float degrees, float length = 1.0f,
                                                      bool loop = true, const char* target = "Bone") {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    clip->AddRotationKey(target, 0.0f, engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()));
    return clip;
}

inline bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace animtest
