#pragma once
// A customer spot (its trigger volume is tagged "FinalPositionPath"): names the
// destination of a customer picked up here and remembers who waits here now.
#include "engine/core/Component.h"

class FinalPoint : public engine::Component {
public:
    engine::Ref<engine::Transform> FinalPosition;  // the destination; its second child is the route target
    engine::Ref<engine::GameObject> CurrentCustomer;
    bool positionOccupy = false;
    bool isFinal = false;                   // marks the spot in editors only
    engine::Ref<engine::Transform> Target;  // unused by the game
};
