#include "game/camera/SlomoCamScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraFollow.h"

namespace {
// The car's colliders may sit on its parts; the tag is the car's.
bool IsPlayer(const engine::Collider& other) {
    if (other.CompareTag("Player")) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body && body->CompareTag("Player");
}
}  // namespace

void SlomoCamScript::OnTriggerEnter(engine::Collider* other) {
    if (!other || !IsPlayer(*other)) return;
    // The camera's swing is what ends the slow motion: without one there is none.
    if (CameraFollow* camera = CameraFollow::instance.get()) {
        if (camera->resetButton) camera->resetButton->interactable = false;
        engine::Time::SetTimeScale(kSlowMotionScale);
        camera->SlomoEffect();
    }
    gameObject()->SetActive(false);
    // Delayed calls still run on an inactive object: this is what brings the trigger back.
    Invoke(&SlomoCamScript::ActiveAgain, kRearmSeconds);
}

void SlomoCamScript::ActiveAgain() { gameObject()->SetActive(true); }
