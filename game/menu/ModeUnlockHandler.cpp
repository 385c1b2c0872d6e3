/*
 * Opens each mode lock when either its delivery count or its stored flag allows it. The unlock
 * methods store the flag before opening the lock, so later OnEnable calls open it again whatever
 * the count is.
 */
#include "game/menu/ModeUnlockHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/data/ProfileKeys.h"

void ModeUnlockHandler::Open(engine::GameObject* lock) {
    if (!lock) return;
    lock->SetActive(false);
    if (engine::Transform* parent = lock->transform()->parent())
        if (auto* button = parent->gameObject()->GetComponent<engine::Button>()) button->SetEnabled(true);
}

void ModeUnlockHandler::OnEnable() {
    // Both limits are strict: 4 deliveries leave the parking lock to its flag, 5 open it.
    const int drops = ProfileKeys::CustomerDrop.Get();
    if (drops > kParkingDeliveries || ProfileKeys::ParkingModeLock.Get() == 1) Open(ParkingModeLock.get());
    if (drops > kFreeDeliveries || ProfileKeys::FreeModeLock.Get() == 1) Open(FreeModeLock.get());
}

void ModeUnlockHandler::UnlockParkingMode() {
    ProfileKeys::ParkingModeLock.Set(1);
    Open(ParkingModeLock.get());
}

void ModeUnlockHandler::UnlockFreeMode() {
    ProfileKeys::FreeModeLock.Set(1);
    Open(FreeModeLock.get());
}
