/*
 * Runs two timed flows on a level car. At the start, the driver first reaches for the wheel, then
 * Update slides the holder to the seat, and a delayed call switches to the full pose. At a drop
 * point, the GetOut routine places the car, plays the exit and then hands the walking passenger to
 * Update. Flags link the timers and routines with the per-frame movement.
 */
#include "game/levels/CharacterSittingScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraFollow.h"
#include "game/levels/GameManagerScript.h"
#include "game/levels/IKScript.h"
#include "game/levels/IKScriptPassenger.h"
#include "game/levels/LevelCarInputs.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace {

engine::GameObject* FirstChild(engine::GameObject* go) {
    if (!go) return nullptr;
    const auto& children = go->transform()->children();
    return children.empty() ? nullptr : children.front()->gameObject();
}

engine::Animator* ModelAnimator(engine::GameObject* model) {
    return model ? model->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

void ParkingView() {
    if (CameraFollow* camera = CameraFollow::instance.get()) {
        camera->mode = CameraFollow::Mode::SmoothFollow;
        camera->changeCamfor_Parking(140);
    }
}

}  // namespace

void CharacterSittingScript::Start() {
    isSit = false;
    // With the default moveValue of 1, the hand reaches at 0.3 seconds and the slide starts at 1
    // second.
    Invoke(&CharacterSittingScript::ReachForWheel, 0.3f);
    Invoke(&CharacterSittingScript::StartSliding, moveValue);
}

void CharacterSittingScript::ReachForWheel() {
    engine::GameObject* model = FirstChild(Driver.get());
    if (!model) return;
    if (auto* hand = model->GetComponentInChildren<IKScriptSingleHand>(true)) {
        hand->isLeft = true;
        // The side and target are set before the component is enabled, so it does not start
        // without them.
        hand->leftpoint = lefthand;
        hand->ikActive = true;
        hand->SetEnabled(true);
    }
}

void CharacterSittingScript::activeIk() {
    engine::GameObject* model = FirstChild(Driver.get());
    if (!model) return;
    if (auto* hand = model->GetComponentInChildren<IKScriptSingleHand>(true)) hand->SetEnabled(false);
    if (auto* pose = model->GetComponentInChildren<IKScript>(true)) {
        pose->ikActive = true;
        pose->SetEnabled(true);
    }
}

void CharacterSittingScript::Update() {
    // Scaled by frame time to keep the speed independent of frame rate: a frame of 0.02 seconds
    // moves 0.01 units.
    const float step = kSlideSpeed * engine::Time::deltaTime();
    if (isSit && Driver && driverPosition) {
        engine::Transform* driver = Driver->transform();
        driver->SetPosition(
            engine::Vector3::MoveTowards(driver->position(), driverPosition->position(), step));
        // Exact equality works because MoveTowards returns the target itself once it is within one
        // step. isSit stays set, so the driver is still held to the seat afterwards.
        if (driver->position() == driverPosition->position() && !ikScheduled_) {
            ikScheduled_ = true;
            Invoke(&CharacterSittingScript::activeIk, kSeatedIkDelay);
        }
    }
    if (endpointMove && Passenger && EndPoint) {
        engine::Transform* walker = Passenger->transform();
        walker->SetPosition(engine::Vector3::MoveTowards(walker->position(), EndPoint->position(), step));
        if (walker->position() == EndPoint->position()) {
            // Cleared on arrival, so the car inputs are released once.
            endpointMove = false;
            LevelCarInputs::Release();
        }
    }
}

void CharacterSittingScript::OnTriggerEnter(engine::Collider* other) {
    if (!other || droppedOff_ || !passengerAboard || !other->gameObject()->CompareTag("dropPoint")) return;
    // Latched before the routine starts, so a second drop point cannot begin another exit.
    droppedOff_ = true;
    other->gameObject()->SetActive(false);
    StartRoutine(GetOut());
}

// Counted from the trigger: fade at 1.0 seconds, car placed at 1.3, door at 1.6, exit animation at
// 1.8, voice and walk at 5.0.
engine::Routine CharacterSittingScript::GetOut() {
    co_await engine::WaitForSeconds{1.0f};
    GameManagerScript* controller = GameManagerScript::instance.get();
    if (controller) engine::SetActiveIfAlive(controller->FadePanel, true);
    if (engine::GameObject* model = tempPassenger.get())
        if (auto* pose = model->GetComponentInChildren<IKScriptPassenger>(true)) pose->SetEnabled(false);
    if (controller) engine::SetActiveIfAlive(controller->Controls, false);
    ParkingView();

    co_await engine::WaitForSeconds{0.3f};
    if (engine::Transform* end = ParkingEndPoint.get())
        transform()->SetPositionAndRotation(end->position(), end->rotation());
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    // Looked up again because the controller may have been destroyed during the wait; a raw
    // pointer must not be carried across it.
    controller = GameManagerScript::instance.get();
    if (controller) engine::SetActiveIfAlive(controller->Fireworks, true);

    co_await engine::WaitForSeconds{0.3f};
    if (engine::Animator* door = rightDoor.get()) door->SetBool("rightdoorout", true);

    co_await engine::WaitForSeconds{0.2f};
    if (engine::Animator* animator = ModelAnimator(tempPassenger.get())) animator->SetBool("outofcar", true);

    co_await engine::WaitForSeconds{3.2f};
    if (engine::GameObject* model = tempPassenger.get())
        if (auto* voice = model->GetComponentInChildren<engine::AudioSource>(true)) voice->Play();
    // The walk goes on in Update while the completion sequence counts down to its panel.
    endpointMove = true;
    if (GameManagerScript* c = GameManagerScript::instance.get()) c->ShowGameComplete();
}
