/*
 * Times how long the engine takes per frame with 500 walking, foot-planting figures and then with
 * 400 idle doors, and prints both averages. The two loads run in separate engines, one after the
 * other, so neither adds to the other's time.
 */
#include "tools/anim_bench/AnimationBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Plants both feet on a flat floor, as a pedestrian's ground adaptation would.
class PlantFeet : public Component {
public:
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        for (AvatarIKGoal g : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
            Vector3 p =
                a->GetBoneTransform(g == AvatarIKGoal::LeftFoot ? HumanBone::LeftFoot : HumanBone::RightFoot)
                    ->position();
            // Keeps the animated foot where it is but lifts it to at least 0.08: a foot at 0.03
            // becomes 0.08, one at 0.2 is left alone.
            a->SetIKPosition(g, {p.x, std::max(p.y, 0.08f), p.z});
            a->SetIKPositionWeight(g, 1.0f);
        }
    }
};

// Wall-clock average over the whole run, so single slow frames don't show; frames must be above
// zero.
double MsPerFrame(Engine& e, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

}  // namespace

void RunAnimationBench() {
    Debug::SetQuiet(true);
    const int walkers = 500, doors = 400, frames = 600;
    double walkMs, doorMs;
    {
        Engine e;
        e.AddService(std::make_unique<AnimationService>());
        for (int i = 0; i < walkers; ++i) {
            GameObject* go = GameObject::Create("Walker");
            // Rows of 25, 2 m apart: walker 30 stands at x = 10, z = 2.
            go->transform()->SetPosition(
                {static_cast<float>(i % 25) * 2.0f, 0, static_cast<float>(i / 25) * 2.0f});
            HumanoidRig::Build(go);
            auto* a = go->AddComponent<Animator>();
            AnimatorControllers::Customer(*a);
            a->SetBool("walk", true);
            // Speeds from 0.8 to 1.299 let the walkers drift out of step, so they don't all
            // evaluate the same pose.
            a->speed = 0.8f + 0.001f * static_cast<float>(i);
            go->AddComponent<PlantFeet>();
        }
        // Warm-up frames, left out of the timing.
        e.RunFrames(30);
        walkMs = MsPerFrame(e, frames);
    }
    {
        Engine e;
        e.AddService(std::make_unique<AnimationService>());
        for (int i = 0; i < doors; ++i) {
            auto* a = GameObject::Create("Door")->AddComponent<Animator>();
            AnimatorControllers::Door(*a);
        }
        e.RunFrames(30);
        doorMs = MsPerFrame(e, frames);
    }
    Debug::SetQuiet(false);
    std::printf(
        "anim: %d walkers with foot IK: %.3f ms per frame (%.2f us each); %d closed doors: %.3f ms per "
        "frame\n",
        walkers, walkMs, walkMs * 1000.0 / walkers, doors, doorMs);
}
