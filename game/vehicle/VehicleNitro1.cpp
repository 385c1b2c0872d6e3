/*
 * Runs the nitro boost around one static flag, NitroClicked. The button handlers and the auto
 * pick-up set it, and each physics step reads it to lift the speed limit, push the body, drain the
 * bar and widen the view. Awake publishes the instance, OnEnable finds the body, and Start takes
 * the HUD links and the car's own top speed, which the limiter needs as its floor. The flag falls
 * when the button is released or the bar runs empty.
 */
#include "game/vehicle/VehicleNitro1.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/levels/GameManagerScript.h"
#include "game/vehicle/AutoNitro.h"

engine::Ref<VehicleNitro1> VehicleNitro1::instance;
bool VehicleNitro1::NitroClicked = false;

namespace {

// The nitro button's pulse and highlight: its animator and its first child.
void HighlightButton(engine::GameObject* button) {
    if (!button) return;
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    const auto& children = button->transform()->children();
    if (!children.empty()) children.front()->gameObject()->SetActive(true);
}

}  // namespace

void VehicleNitro1::Awake() { instance = this; }

void VehicleNitro1::OnEnable() { body_ = gameObject()->GetComponentInParent<engine::Rigidbody>(); }

// Called every physics step, boosting or not, so the limit can come down gradually. With an own
// top speed of 40 and maxVelocity 50, a boost sets 50. Let go at 47 and the limit becomes 47, then
// 44 as the car slows to 44; speeding up again cannot raise it, because min keeps the lower value.
// At 40 or below it rests at 40.
void VehicleNitro1::LiftSpeedLimit(bool boosting) {
    engine::VehicleController* car = vehicle_.get();
    if (!car) return;
    float& top = car->settings.topSpeed;
    if (boosting)
        top = std::max(ownTopSpeed_, maxVelocity);
    else if (top > ownTopSpeed_)
        top = std::max(ownTopSpeed_, std::min(top, car->speed()));
}

void VehicleNitro1::Start() {
    instance = this;
    if (GameManagerScript* controller = GameManagerScript::instance.get()) {
        nitrobar = controller->nitrobar;
        reactivenitro = controller->NosObj;
        RACE = controller->RACE;
        Nos = controller->Nos;
        if (engine::GameObject* cam = controller->Cam.get())
            mainCamera = cam->GetComponentInChildren<engine::Camera>(true);
    }
    // The flag is static and outlives the component, so a boost left on by an earlier car must not
    // carry over.
    NitroClicked = false;
    // Read once the level has set the car up (the parking limits come before the first frame).
    vehicle_ = gameObject()->GetComponentInParent<engine::VehicleController>();
    if (vehicle_) ownTopSpeed_ = vehicle_->settings.topSpeed;
}

void VehicleNitro1::OnDestroy() {
    // A newer car may already have put itself here in Awake, so only the current holder clears the
    // reference.
    if (instance.get() == this) instance.reset();
}

void VehicleNitro1::NitroButtonClickedDown1() {
    engine::SetActiveIfAlive(nosparticles, true);
    NitroClicked = true;
    if (RACE) RACE->interactable = false;
    engine::SetActiveIfAlive(Car1AfterBurner1, true);
    engine::SetActiveIfAlive(Car1AfterBurner2, true);
}

void VehicleNitro1::NitroButtonClickedUp1() {
    engine::SetActiveIfAlive(nosparticles, false);
    NitroClicked = false;
    if (RACE) RACE->interactable = true;
    engine::SetActiveIfAlive(Car1AfterBurner1, false);
    engine::SetActiveIfAlive(Car1AfterBurner2, false);
}

void VehicleNitro1::Reactive() { engine::SetActiveIfAlive(reactivenitro, true); }

void VehicleNitro1::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    engine::Image* bar = nitrobar.get();
    // No bar on the HUD means no nitro to spend.
    const float fill = bar ? bar->fillAmount() : 0.0f;

    // Must come before boosting is worked out, so that a step starting on an empty bar gives no
    // push. At 0.35 per second a full bar falls from 1 to 0.01 in about 2.8 s. Without a bar the
    // fill reads 0 and a boost ends here at once.
    if (fill <= kEmptyFill && NitroClicked) {
        NitroClicked = false;
        engine::SetActiveIfAlive(Nos, false);
        NitroButtonClickedUp1();
    }

    engine::Rigidbody* body = body_.get();
    const bool boosting = mode == NitroMode::Acceleration && NitroClicked;
    LiftSpeedLimit(boosting);
    if (boosting) {
        if (bar) bar->SetFillAmount(fill - kDrainPerSecond * dt);
        // At or above maxVelocity only the push stops; the bar keeps draining while the boost is
        // on.
        if (body && body->velocity().magnitude() < maxVelocity)
            body->AddForce(body->transform()->forward() * value, engine::ForceMode::Acceleration);
    }

    // The view follows NitroClicked alone, not the mode. At 40 degrees per second the default 60
    // to 75 takes 0.375 s, and min and max stop it exactly at the ends.
    if (engine::Camera* cam = mainCamera.get()) {
        if (NitroClicked && cam->fieldOfView < EndLook)
            cam->fieldOfView = std::min(EndLook, cam->fieldOfView + kLookRate * dt);
        else if (!NitroClicked && cam->fieldOfView > startLook)
            cam->fieldOfView = std::max(startLook, cam->fieldOfView - kLookRate * dt);
    }

    // The clamp keeps the factor from going negative: a step longer than 0.5 s would stop the car,
    // not throw it backwards.
    if (isPressureBrake && body)
        body->SetVelocity(body->velocity() * (1.0f - engine::Mathf::Clamp01(kPressureBrakeRate * dt)));
}

void VehicleNitro1::ShowPickUp() {
    if (engine::GameObject* burst = nitroparticles.get()) {
        burst->SetActive(true);
        if (auto* particles = burst->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
        if (auto* sound = burst->GetComponentInChildren<engine::AudioSource>()) sound->Play();
    }
    if (engine::Image* bar = nitrobar.get()) bar->SetFillAmount(1.0f);
    engine::SetActiveIfAlive(Nos, true);
}

void VehicleNitro1::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* canister = other ? other->gameObject() : nullptr;
    if (!canister) return;
    if (canister->CompareTag("Nitor")) {
        if (engine::Image* bar = nitrobar.get()) bar->SetEnabled(true);
        reactivenitro = canister;
        HighlightButton(Nos.get());
        ShowPickUp();
        canister->SetActive(false);
        Invoke(&VehicleNitro1::Reactive, kReactiveDelay);
    } else if (canister->CompareTag("AutoNitro")) {
        // Fires by itself: the boost runs until the bar is empty. A boost pad carries the
        // same tag; it fills the bar alike, but hides and shows itself.
        const bool pad = canister->GetComponent<AutoNitro>() != nullptr;
        reactivenitro = canister;
        if (engine::Image* bar = nitrobar.get()) bar->SetEnabled(true);
        HighlightButton(Nos.get());
        // ShowPickUp below has to fill the bar before the next physics step, or the empty check
        // there would cancel this boost.
        NitroClicked = true;
        if (engine::GameObject* sound = engine::GameObject::Find("NosSound"))
            if (auto* source = sound->GetComponent<engine::AudioSource>()) source->Play();
        ShowPickUp();
        if (!pad) canister->SetActive(false);
    }
}
