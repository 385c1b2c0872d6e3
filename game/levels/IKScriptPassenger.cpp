/*
 * Passes the four limb targets to LimbPins on each inverse-kinematics callback, and does nothing
 * without an animator or while ikActive is false.
 */
#include "game/levels/IKScriptPassenger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/levels/LimbPins.h"

void IKScriptPassenger::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void IKScriptPassenger::OnAnimatorIK(int) {
    engine::Animator* a = animator.get();
    if (!a || !ikActive) return;
    LimbPins::PinFour(*a, rightPoint.get(), leftPoint.get(), Lfoot.get(), RFoot.get());
}
