/*
 * Keeps a count of the spot volumes inside and switches the path at its edges.
 */
#include "game/taxi/ActivePathObject.h"

#include "engine/physics/Collider.h"

namespace {
bool IsSpotVolume(engine::Collider* c) { return c && c->gameObject()->CompareTag("PickController"); }
}  // namespace

void ActivePathObject::Start() {
    // A volume may already have entered before Start; its path stays visible.
    if (Path && inside_ == 0) Path->SetActive(false);
}

void ActivePathObject::OnTriggerEnter(engine::Collider* other) {
    if (!IsSpotVolume(other)) return;
    ++inside_;
    if (Path) Path->SetActive(true);
}

void ActivePathObject::OnTriggerExit(engine::Collider* other) {
    // An exit without a counted entry must not push the count below zero.
    if (!IsSpotVolume(other) || inside_ == 0) return;
    if (--inside_ == 0 && Path) Path->SetActive(false);
}
