/*
 * Hands up to four limb targets to the Animator as IK goals, giving each goal a position, a
 * rotation and the shared weight for both.
 */
#include "engine/traffic/Biker.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

void Biker::OnAnimatorIK(int) {
    Animator* animator = GetComponent<Animator>();
    if (!animator) return;
    auto place = [&](AvatarIKGoal goal, const Ref<Transform>& target) {
        Transform* t = target.get();
        // Each target is optional: an unset one leaves that limb's goal and weights as they are,
        // and the other limbs are still placed.
        if (!t) return;
        animator->SetIKPosition(goal, t->position());
        animator->SetIKRotation(goal, t->rotation());
        animator->SetIKPositionWeight(goal, weight);
        animator->SetIKRotationWeight(goal, weight);
    };
    place(AvatarIKGoal::LeftHand, leftHandTarget);
    place(AvatarIKGoal::RightHand, rightHandTarget);
    place(AvatarIKGoal::LeftFoot, leftFootTarget);
    place(AvatarIKGoal::RightFoot, rightFootTarget);
}

}  // namespace engine
