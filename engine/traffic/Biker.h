#pragma once
// The rider of a traffic bike: keeps hands on the bar and feet on the pedals
// through the rider's Animator IK goals while the ride lasts. Built into bike
// templates on the rider's root; runs in the IK pass.
#include "engine/core/Component.h"

namespace engine {

class Biker : public Component {
public:
    Ref<Transform> leftHandTarget, rightHandTarget;
    Ref<Transform> leftFootTarget, rightFootTarget;
    float weight = 1.0f;  // IK position weight, 0..1

    void OnAnimatorIK(int layerIndex) override;
};

}  // namespace engine
