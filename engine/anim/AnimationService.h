#pragma once
// Poses every animated object once per frame. The app (and tests) add one to
// the Engine; in AfterLateUpdate it evaluates each enabled Animator in creation
// order, then runs the IK pass per animator: weights cleared, OnAnimatorIK(0)
// on the enabled components of the animator's object, then the goals solved.
#include <functional>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine {

class Animator;

class AnimationService : public EngineService {
public:
    void AfterLateUpdate() override;
    // One frame's work with explicit time steps in seconds (benchmarks, tools);
    // `unscaledSeconds` drives the animators playing on unscaled time.
    void Step(float deltaSeconds, float unscaledSeconds);
    void Step(float deltaSeconds) { Step(deltaSeconds, deltaSeconds); }

    // Where the player looks from and toward (the main camera's position and
    // unit forward); false when there is none. Animators farther than
    // kFullRateDistance from it, or more than kBehindDistance behind it (out of
    // sight), are posed every kFarEvery frames with the time they are owed, and
    // those beyond kDistantDistance every kDistantEvery frames, so a street of
    // pedestrians costs little while the ones in view near the taxi move every
    // frame. (Root motion is not an animator's: agents and bodies move objects
    // every frame regardless.)
    void SetViewer(std::function<bool(Vector3& eye, Vector3& forward)> viewer) {
        viewer_ = std::move(viewer);
    }
    static constexpr float kFullRateDistance = 40.0f;
    static constexpr float kBehindDistance = 10.0f;
    static constexpr unsigned kFarEvery = 4;
    static constexpr float kDistantDistance = 80.0f;
    static constexpr unsigned kDistantEvery = 8;

private:
    std::vector<Ref<Animator>> frame_;  // this frame's animators; handles, as callbacks may destroy some
    std::vector<char> posed_;           // which of them are posed this frame
    std::function<bool(Vector3&, Vector3&)> viewer_;
    unsigned frameIndex_ = 0;
};

}  // namespace engine
