/*
 * Steers one hand's inverse kinematics during the animator's IK pass, and leaves the animator
 * untouched while inactive or without an animator or target.
 */
#include "game/taxi/IKScriptSingleHand.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void IKScriptSingleHand::OnAnimatorIK(int) {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator || !ikActive) return;
    const engine::AvatarIKGoal hand =
        isLeft ? engine::AvatarIKGoal::LeftHand : engine::AvatarIKGoal::RightHand;
    engine::Transform* target = isLeft ? leftpoint.get() : rightPoint.get();
    if (!target) return;
    animator->SetIKPositionWeight(hand, 1.0f);
    animator->SetIKRotationWeight(hand, 1.0f);
    // Position and rotation are read anew on each pass, so the hand follows a moving target.
    animator->SetIKPosition(hand, target->position());
    animator->SetIKRotation(hand, target->rotation());
}
