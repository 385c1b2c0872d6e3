#pragma once
// Locks on two mode buttons of the mode page that open after enough
// deliveries ("CustomerDrop" above 4 for the parking levels, above 9 for the
// other) or after one rewarded video each (purpose codes 12 and 13, whose
// completions are UnlockParkingMode and UnlockFreeMode). Each lock is a child
// of its mode button, whose button component stays disabled while it shows.
// Built by the menu scene builder on the mode page; checks when shown.
#include "engine/core/Component.h"

class ModeUnlockHandler : public engine::Component {
public:
    static constexpr int kParkingDeliveries = 4;  // opens with more deliveries than this
    static constexpr int kFreeDeliveries = 9;

    engine::Ref<engine::GameObject> ParkingModeLock, FreeModeLock;

    void OnEnable() override;
    void UnlockParkingMode();
    void UnlockFreeMode();

private:
    static void Open(engine::GameObject* lock);
};
