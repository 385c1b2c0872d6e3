#include "game/camera/waterScript.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/taxi/GamePlayScript.h"

void waterScript::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // A car's colliders sit on its parts; the tag is on the car, which owns the body.
    const engine::Rigidbody* body = other->attachedRigidbody();
    const bool player =
        other->gameObject()->CompareTag("Player") || (body && body->gameObject()->CompareTag("Player"));
    if (!player) return;
    // The controller is published per gameplay scene; elsewhere it is null (a
    // destroyed one reads null too), so the water is only scenery there.
    GamePlayScript* controller = GamePlayScript::_instance.get();
    if (!controller || !controller->isActiveAndEnabled()) {
        engine::Debug::Log("Water: taxi entered " + gameObject()->name() + " with no gameplay controller");
        return;
    }
    controller->ShowGameOver(FailCause::Water);
}
