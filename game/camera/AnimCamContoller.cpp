#include "game/camera/AnimCamContoller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/sdk/TimelineDirector.h"
#include "game/camera/CameraFollow.h"

void AnimCamContoller::Run(const Actions& actions) {
    // A copy: an action may change the lists (or switch this object off).
    const Actions copy = actions;
    for (const auto& action : copy)
        if (action) action();
}

void AnimCamContoller::OnEnable() {
    // The level's gameplay camera is the one carrying the follow camera; taxi
    // scenes have none, and then there is no camera to swap.
    if (CameraFollow* follow = CameraFollow::instance.get()) MainCamera = follow->gameObject();
    const double duration = Director ? Director->duration() : 0.0;
    AnimLifeTime = static_cast<float>(duration) - kEndLead;
    if (MainCamera) MainCamera->SetActive(false);
    FadeOutTriggerTime = AnimLifeTime - kFadeLead;
    if (CutSceneBorder) CutSceneBorder->SetActive(true);
    OnCompleteInvoked = false;
    // Calls left over from an earlier showing belong to it.
    CancelInvoke();
    if (DisableAfterLifeTime) Invoke(&AnimCamContoller::AfterAnimCompleteSeq, std::max(0.0f, AnimLifeTime));
    if (FadeOutOnEnd) Invoke(&AnimCamContoller::TriggerFadeInOut, std::max(0.0f, FadeOutTriggerTime));
    Run(OnAnimStart);
}

void AnimCamContoller::TriggerFadeInOut() {
    if (OnCompleteInvoked) return;
    OnCompleteInvoked = true;
    Run(BeforeDisablingAnimEvent);
    Run(OnAnimComplete);
}

void AnimCamContoller::AfterAnimCompleteSeq() { gameObject()->SetActive(false); }

void AnimCamContoller::OnDisable() {
    TriggerFadeInOut();
    if (MainCamera) MainCamera->SetActive(true);
    if (CutSceneBorder) CutSceneBorder->SetActive(false);
}
