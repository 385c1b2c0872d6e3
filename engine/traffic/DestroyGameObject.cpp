/*
 * Hides distant traffic objects and lowers the manager's counts when a live one is disabled. Start
 * sets live_, as does OnEnable on later enables, and OnDisable clears it, so each live spell is
 * counted off once.
 */
#include "engine/traffic/DestroyGameObject.h"

#include "engine/core/GameObject.h"
#include "engine/traffic/TrafficManager.h"

namespace engine {

void DestroyGameObject::OnEnable() {
    // Before Start has run this does nothing, so an object disabled before then lowers no count.
    if (started()) live_ = true;
}

void DestroyGameObject::Start() {
    live_ = true;
    CheckDistance();
}

void DestroyGameObject::CheckDistance() {
    // Each check books the next, so a destroyed culler simply stops.
    Invoke(&DestroyGameObject::CheckDistance, kCheckPeriod);
    // These returns do not end the checks, since the next one is already booked.
    if (isAuto || isStaticMan) return;
    TrafficManager* manager = TrafficManager::Instance().get();
    if (!manager || !manager->hasPlayer()) return;
    GameObject* root = myRoot ? myRoot.get() : gameObject();
    if (!root->activeSelf()) return;
    if (Vector3::Distance(transform()->position(), manager->playerPosition()) > clearDistance)
        root->SetActive(false);
}

void DestroyGameObject::OnDisable() {
    if (!live_) return;
    live_ = false;
    if (human) TrafficManager::LowerHumanCount();
    if (vehicle) TrafficManager::LowerVehicleCount();
}

}  // namespace engine
