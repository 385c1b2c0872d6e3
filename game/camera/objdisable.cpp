#include "game/camera/objdisable.h"

#include "engine/core/GameObject.h"

void objdisable::Start() { Arm(); }

void objdisable::OnEnable() {
    // The first enabling is armed in Start, once `time` has been set up.
    if (started()) Arm();
}

void objdisable::OnDisable() { CancelInvoke(&objdisable::Hide); }

void objdisable::Arm() {
    // Re-armed on every enabling: a hide still pending from an earlier showing
    // must not cut the new one short.
    CancelInvoke(&objdisable::Hide);
    Invoke(&objdisable::Hide, static_cast<float>(time));
}

void objdisable::Hide() { gameObject()->SetActive(false); }
