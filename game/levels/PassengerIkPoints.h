#pragma once
// The limb targets of one passenger seat of a level car: where a seated
// passenger's hands hold on and its feet rest. On each seat point of the level
// car templates; the passenger pins its limbs to the points of its seat.
#include "engine/core/Component.h"

class PassengerIkPoints : public engine::Component {
public:
    static engine::Ref<PassengerIkPoints> instance;  // the last set created
    engine::Ref<engine::Transform> leftPoint, rightPoint, Lfoot, RFoot;

    void Awake() override { instance = this; }
};
