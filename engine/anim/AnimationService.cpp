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
    Vector3 eye;
    const bool hasEye = viewer_ && viewer_(eye);
    const float nearSq = kFullRateDistance * kFullRateDistance;
    const float distantSq = kDistantDistance * kDistantDistance;
    posed_.assign(frame_.size(), 0);
    for (size_t i = 0; i < frame_.size(); ++i) {
        Animator* a = frame_[i].get();
        if (!Runs(a)) continue;
        float dt = deltaSeconds, udt = unscaledSeconds;
        const float distSq = hasEye ? (a->transform()->position() - eye).sqrMagnitude() : 0.0f;
        auto it = owed_.find(a);
        if (distSq > nearSq) {
            // Staggered by address, so an even share of the far ones pose each frame.
            const unsigned every = distSq > distantSq ? kDistantEvery : kFarEvery;
            const unsigned slot = static_cast<unsigned>(reinterpret_cast<uintptr_t>(a) >> 6) % every;
            if (frameIndex_ % every != slot) {
                Owed& o = it == owed_.end() ? owed_[a] : it->second;
                o.scaled += deltaSeconds;
                o.unscaled += unscaledSeconds;
                continue;
            }
        }
        if (it != owed_.end()) {
            dt += it->second.scaled;
            udt += it->second.unscaled;
            owed_.erase(it);
        }
        a->Evaluate(a->unscaledTime ? udt : dt);
        posed_[i] = 1;
    }
    for (size_t i = 0; i < frame_.size(); ++i)
        if (posed_[i] && Runs(frame_[i].get())) RunIKPass(frame_[i]);
    // Forget what destroyed animators were owed.
    if (frameIndex_ % 600 == 0 && !owed_.empty()) {
        std::unordered_map<const Animator*, Owed> live;
        for (const auto& a : frame_)
            if (auto it = owed_.find(a.get()); it != owed_.end()) live.insert(*it);
        owed_.swap(live);
    }
}

}  // namespace engine
