#pragma once
// The game's animation clips, made in code on first use and shared read-only:
// people ("Idle", "Wave", "walk", "OpenDoor", "ExitCar", "Sit" for customers;
// "idletocar", "sitCar", "outofcar" for passengers) and car doors ("DoorOpen",
// "DoorClose" for a left-side door, "DoorOpenRight"/"DoorCloseRight" mirrored,
// "rightdoorout" for the rear right door letting a passenger out).
// Humanoid clips target HumanoidRig bone names; door clips rotate the animated
// object itself about Y, from its closed rest pose.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationClipLibrary {
public:
    // The named clip; null (with a log line) for an unknown name.
    static std::shared_ptr<const AnimationClip> Get(const std::string& name);
    static const std::vector<std::string>& Names();
    // A one-shot door swing about the animated object's Y axis, from `fromDegrees`
    // to `toDegrees` over `seconds`, easing into the end; for doors other than the
    // standard ones. Positive angles swing a left-side door (hinged at its front
    // edge) outward.
    static std::shared_ptr<AnimationClip> MakeDoorSwing(const std::string& name, float fromDegrees,
                                                        float toDegrees, float seconds);
};

}  // namespace engine
