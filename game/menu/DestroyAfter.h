#pragma once
// A hint that hides itself a few seconds after it is shown.
#include "engine/core/Component.h"

class DestroyAfter : public engine::Component {
public:
    float DeactiveAfter = 3.0f;

    void OnEnable() override;
    void OffTutorial();
};
