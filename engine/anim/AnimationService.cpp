/*
 * Steps the live animators in two passes over a list of handles taken at the start of the frame.
 * The first evaluates clips, skipping some frames for animators far from or well behind the viewer
 * and banking their time; the second runs the IK callbacks and solver for those posed this frame.
 * All posing comes before the first callback, so a callback that reads another character's bones
 * does not depend on creation order. Each animator is tested again before its IK pass, since
 * earlier callbacks may have disabled or destroyed it.
 */
#include "engine/anim/AnimationService.h"

#include "engine/anim/Animator.h"
#include "engine/anim/detail/AnimatorRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cstdint>

namespace engine {
namespace {

bool Runs(const Animator* a) { return a && a->isActiveAndEnabled() && !a->destroyPending(); }

void RunIKPass(const Ref<Animator>& handle) {
    Animator* animator = handle.get();
    animator->BeginIKPass();
    GameObject* go = animator->gameObject();
    Ref<GameObject> guard(go);
    // Only the components present now: one added by a callback waits for the next frame.
    const size_t count = go->components().size();
    // A callback may destroy the object or shorten its component list, so the guard and the
    // current size are tested on every turn.
    for (size_t i = 0; i < count && guard && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c == animator) continue;  // it sets no goals of its own
        if (c->isActiveAndEnabled() && !c->destroyPending())
            Engine::Guard(c, "OnAnimatorIK", [c] { c->OnAnimatorIK(0); });
    }
    if (Runs(handle.get())) handle->ApplyIK();
}

}  // namespace

void AnimationService::AfterLateUpdate() {
    const auto& clock = Engine::Current().clock();
    Step(clock.deltaTime, clock.unscaledDeltaTime);
}

void AnimationService::Step(float deltaSeconds, float unscaledSeconds) {
    ++frameIndex_;
    frame_.clear();
    for (Animator* a : detail::LiveAnimators()) frame_.emplace_back(a);
    Vector3 eye, forward;
    const bool hasEye = viewer_ && viewer_(eye, forward);
    const float nearSq = kFullRateDistance * kFullRateDistance;
    const float distantSq = kDistantDistance * kDistantDistance;
    posed_.assign(frame_.size(), 0);
    for (size_t i = 0; i < frame_.size(); ++i) {
        Animator* a = frame_[i].get();
        if (!Runs(a)) continue;
        float dt = deltaSeconds, udt = unscaledSeconds;
        // With no viewer the offset is zero, so neither distance test passes and every running
        // animator is posed at full rate.
        const Vector3 rel = hasEye ? a->transform()->position() - eye : Vector3::zero();
        const float distSq = rel.sqrMagnitude();
        if (distSq > nearSq || Vector3::Dot(rel, forward) < -kBehindDistance) {
            // Staggered by address, so an even share of the far ones pose each frame.
            const unsigned every = distSq > distantSq ? kDistantEvery : kFarEvery;
            const unsigned slot = static_cast<unsigned>(reinterpret_cast<uintptr_t>(a) >> 6) % every;
            if (frameIndex_ % every != slot) {
                a->owedScaled_ += deltaSeconds;
                a->owedUnscaled_ += unscaledSeconds;
                continue;
            }
        }
        // Banked time is paid back in one step: at distance 60 with 0.02 s frames, three skips
        // bank 0.06 and the fourth frame advances 0.08.
        dt += a->owedScaled_;
        udt += a->owedUnscaled_;
        a->owedScaled_ = a->owedUnscaled_ = 0.0f;
        a->Evaluate(a->unscaledTime ? udt : dt);
        posed_[i] = 1;
    }
    for (size_t i = 0; i < frame_.size(); ++i)
        if (posed_[i] && Runs(frame_[i].get())) RunIKPass(frame_[i]);
}

}  // namespace engine
