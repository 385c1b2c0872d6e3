#pragma once
// The level car driver's full driving pose: both hands on the wheel and both
// feet on the pedals, pinned in the inverse-kinematics pass. On the driver's
// model next to its animator; switched on once the driver is seated.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class IKScript : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // the model's animator (found when created if unset)
    bool ikActive = true;
    engine::Ref<engine::Transform> rightPoint, leftPoint, Lfoot, RFoot;

    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;
};
