#include "engine/anim/AnimationService.h"

#include "engine/anim/Animator.h"
#include "engine/anim/detail/AnimatorRegistry.h"
#include "engine/core/Engine.h"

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
    for (size_t i = 0; i < count && guard && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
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
    frame_.clear();
    for (Animator* a : detail::LiveAnimators()) frame_.emplace_back(a);
    for (const auto& a : frame_)
        if (Runs(a.get())) a->Evaluate(a->unscaledTime ? unscaledSeconds : deltaSeconds);
    for (const auto& a : frame_)
        if (Runs(a.get())) RunIKPass(a);
}

}  // namespace engine
