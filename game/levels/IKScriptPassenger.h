#pragma once
// A seated passenger holding on: hands on the grab points and feet on the
// floor of its seat, pinned in the inverse-kinematics pass. On the passenger's
// model next to its animator, off until the passenger is seated.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class IKScriptPassenger : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // the model's animator (found when created if unset)
    bool ikActive = true;
    engine::Ref<engine::Transform> rightPoint, leftPoint, Lfoot, RFoot;

    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;
};
