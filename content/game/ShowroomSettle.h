#pragma once
// A vehicle model on the showroom stage: when the garage lifts it (a vehicle
// coming into view), it settles back onto the stage, fast at first and softly
// at the end. On the model object (child 1 of a display object).
#include "engine/core/Component.h"

class ShowroomSettle : public engine::Component {
public:
    float settleSeconds = 0.18f;  // smoothing time of the drop
    float velocity = 0;           // metres per second, downward negative

    void LateUpdate() override;
};
