#pragma once
// Pins a character's hands and feet to four targets in the inverse-kinematics
// pass, at full position and rotation weight; an unset target leaves that limb
// to the animation. Shared by the driver's and the passenger's limb components.
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

namespace LimbPins {

inline void Pin(engine::Animator& animator, engine::AvatarIKGoal goal, const engine::Transform* target) {
    if (!target) return;
    animator.SetIKPositionWeight(goal, 1.0f);
    animator.SetIKRotationWeight(goal, 1.0f);
    animator.SetIKPosition(goal, target->position());
    animator.SetIKRotation(goal, target->rotation());
}

// In the order the seated characters are pinned: right hand, left hand, left foot, right foot.
inline void PinFour(engine::Animator& animator, const engine::Transform* rightHand,
                    const engine::Transform* leftHand, const engine::Transform* leftFoot,
                    const engine::Transform* rightFoot) {
    Pin(animator, engine::AvatarIKGoal::RightHand, rightHand);
    Pin(animator, engine::AvatarIKGoal::LeftHand, leftHand);
    Pin(animator, engine::AvatarIKGoal::LeftFoot, leftFoot);
    Pin(animator, engine::AvatarIKGoal::RightFoot, rightFoot);
}

}  // namespace LimbPins
