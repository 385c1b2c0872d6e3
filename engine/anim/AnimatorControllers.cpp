/*
 * Three small state machines are built here, all on the same pattern: clips are looked up by name
 * and added as states, then transitions are declared between them. States have to come first
 * because the Animator refuses a transition whose ends do not exist, so a missing clip ends the
 * set-up before any transition is added. Order counts in both steps: the first state is the
 * starting one, and among due transitions the first declared wins.
 */
#include "engine/anim/AnimatorControllers.h"

#include <initializer_list>
#include <utility>

#include "engine/anim/AnimationClipLibrary.h"

namespace engine {
namespace {

using Condition = AnimatorTransition::Condition;

// Adds one state per (state name, clip name); false if a clip is missing.
bool AddStates(Animator& a, std::initializer_list<std::pair<const char*, const char*>> states) {
    bool ok = true;
    for (auto [state, clipName] : states) {
        auto clip = AnimationClipLibrary::Get(clipName);
        // The loop keeps going after a miss, so every clip is looked up and those found still
        // become states.
        ok = ok && clip != nullptr;
        if (clip) a.AddState(state, clip);
    }
    return ok;
}

void When(Animator& a, const char* from, const char* to, std::vector<Condition> conditions, float blend,
          float exitTime = -1.0f) {
    a.AddTransition(AnimatorTransition{from, to, std::move(conditions), blend, exitTime});
}

}  // namespace

bool AnimatorControllers::Customer(Animator& a) {
    bool ok = AddStates(a, {{"Idle", "Idle"},
                            {"walk", "walk"},
                            {"Wave", "Wave"},
                            {"OpenDoor", "OpenDoor"},
                            {"ExitCar", "ExitCar"},
                            {"Sit", "Sit"}});
    if (!ok) return false;
    When(a, "Idle", "walk", {{"walk", true}}, 0.2f);
    When(a, "Wave", "walk", {{"walk", true}}, 0.25f);
    When(a, "walk", "Idle", {{"walk", false}}, 0.2f);
    When(a, "OpenDoor", "Idle", {}, 0.2f, 1.0f);
    // Must stay ahead of the unconditional ExitCar to Idle: both fall due at the end of the clip,
    // and the first declared wins.
    When(a, "ExitCar", "walk", {{"walk", true}}, 0.2f, 1.0f);
    When(a, "ExitCar", "Idle", {}, 0.2f, 1.0f);
    return true;
}

bool AnimatorControllers::Passenger(Animator& a) {
    bool ok = AddStates(
        a, {{"Idle", "Idle"}, {"idletocar", "idletocar"}, {"sitCar", "sitCar"}, {"outofcar", "outofcar"}});
    if (!ok) return false;
    When(a, "Idle", "idletocar", {{"idletocar", true}}, 0.2f);
    When(a, "idletocar", "sitCar", {{"sitCar", true}}, 0.25f);
    // With both bools set in Idle, the earlier idletocar transition wins, and sitCar follows once
    // that blend has ended.
    When(a, "Idle", "sitCar", {{"sitCar", true}}, 0.25f);
    When(a, "idletocar", "Idle", {{"idletocar", false}, {"sitCar", false}}, 0.2f);
    When(a, "sitCar", "outofcar", {{"outofcar", true}}, 0.2f);
    When(a, "outofcar", "Idle", {{"outofcar", false}}, 0.2f);
    return true;
}

bool AnimatorControllers::Door(Animator& a, DoorSide side, bool rearRight) {
    const bool left = side == DoorSide::Left;
    // Added directly because AddStates skips null clips.
    a.AddState("Closed", nullptr);
    bool ok = AddStates(a, {{"DoorOpen", left ? "DoorOpen" : "DoorOpenRight"},
                            {"DoorClose", left ? "DoorClose" : "DoorCloseRight"}});
    // AddStates stands left of && so that it runs even when ok is already false.
    if (rearRight) ok = AddStates(a, {{"rightdoorout", "rightdoorout"}}) && ok;
    if (!ok) return false;
    // "close" wins over "open", so a door told both stays shut instead of flapping.
    When(a, "Closed", "DoorOpen", {{"open", true}, {"close", false}}, 0.0f);
    When(a, "DoorClose", "DoorOpen", {{"open", true}, {"close", false}}, 0.1f);
    When(a, "DoorOpen", "DoorClose", {{"close", true}}, 0.1f);
    if (rearRight) {
        When(a, "Closed", "rightdoorout", {{"rightdoorout", true}}, 0.0f);
        When(a, "rightdoorout", "Closed", {{"rightdoorout", false}}, 0.1f);
    } else {
        a.AddBool("rightdoorout");  // set on every door by the game; only the rear right one moves
    }
    return true;
}

}  // namespace engine
