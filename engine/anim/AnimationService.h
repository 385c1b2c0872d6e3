#pragma once
// Poses every animated object once per frame. The app (and tests) add one to
// the Engine; in AfterLateUpdate it evaluates each enabled Animator in creation
// order, then runs the IK pass per animator: weights cleared, OnAnimatorIK(0)
// on the enabled components of the animator's object, then the goals solved.
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

class AnimationService : public EngineService {
public:
    void AfterLateUpdate() override;
    // One frame's work with explicit time steps in seconds (benchmarks, tools);
    // `unscaledSeconds` drives the animators playing on unscaled time.
    void Step(float deltaSeconds, float unscaledSeconds);
    void Step(float deltaSeconds) { Step(deltaSeconds, deltaSeconds); }

private:
    std::vector<Ref<Animator>> frame_;  // this frame's animators; handles, as callbacks may destroy some
};

}  // namespace engine
