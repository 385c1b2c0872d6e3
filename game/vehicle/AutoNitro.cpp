/*
 * Contact by the player's car starts a routine that switches the nitro on, waits, switches it off
 * and then raises movetoFinalPoint, during which Update levels the car. The pad's object must stay
 * active until the routine ends, so it is hidden last.
 */
#include "game/vehicle/AutoNitro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/GameManagerScript.h"
#include "game/vehicle/VehicleManagerScript.h"

void AutoNitro::OnTriggerEnter(engine::Collider* other) {
    // inUse_ holds through boost and levelling, about 7 s, so further contacts cannot start a
    // second routine.
    if (!other || inUse_) return;
    // The car's colliders sit on its parts; the tag is on the car, which owns the body.
    const engine::Rigidbody* body = other->attachedRigidbody();
    const bool player =
        other->gameObject()->CompareTag("Player") || (body && body->gameObject()->CompareTag("Player"));
    if (!player) return;
    inUse_ = true;
    Player = VehicleManagerScript::SelectedCar;
    // Without a selected level car, the object that owns the touching body is levelled instead.
    if (!Player) Player = body ? body->gameObject() : other->gameObject();
    if (GameManagerScript* controller = GameManagerScript::instance.get())
        engine::SetActiveIfAlive(controller->NosObj, false);
    engine::SetActiveIfAlive(NosObject, false);
    StartRoutine(Boost());
}

engine::Routine AutoNitro::Boost() {
    if (GameManagerScript* controller = GameManagerScript::instance.get()) controller->NosClick(true);
    co_await engine::WaitForSeconds{1.0f};
    co_await engine::WaitForSeconds{kBoostSeconds - 1.0f};
    if (GameManagerScript* controller = GameManagerScript::instance.get()) controller->NosClick(false);
    movetoFinalPoint = true;
    co_await engine::WaitForSeconds{kLevelSeconds};
    movetoFinalPoint = false;
    inUse_ = false;
    Invoke(&AutoNitro::ActiveAgain, kReactivateDelay);
    gameObject()->SetActive(false);
}

void AutoNitro::ActiveAgain() { gameObject()->SetActive(true); }

void AutoNitro::Update() {
    if (!movetoFinalPoint) return;
    engine::Transform* car = Player ? Player->transform() : nullptr;
    if (!car) return;
    const engine::Vector3 euler = car->localEulerAngles();
    // Euler angles come back as 0..360: 350 becomes -10, so the nose returns through 0 the short
    // way.
    charAngle = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    // Each frame removes a deltaTime share of the remaining pitch: at 0.02 s, -10 becomes -9.8.
    car->SetLocalEulerAngles(
        {engine::Mathf::Lerp(charAngle, 0.0f, engine::Time::deltaTime()), euler.y, euler.z});
}
