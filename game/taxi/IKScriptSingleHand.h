#pragma once
// Reaches one hand of a character to a target (a door handle) while active.
// On the character's model, next to its animator.
#include "engine/core/Component.h"

class IKScriptSingleHand : public engine::Component {
public:
    bool ikActive = false;
    bool isLeft = false;  // reach with the left hand to leftpoint instead of the right to rightPoint
    engine::Ref<engine::Transform> rightPoint, leftpoint;

    void OnAnimatorIK(int layerIndex) override;
};
