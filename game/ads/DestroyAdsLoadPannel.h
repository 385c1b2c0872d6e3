#pragma once
// Sits on an ad-loading panel so that the panel removes itself: each time its
// object is enabled it destroys that object 0.3 s of game time later. Placed
// by the screen builders on the panels that cover the wait for an ad.
#include "engine/core/Component.h"

class DestroyAdsLoadPannel : public engine::Component {
public:
    static constexpr float kDelay = 0.3f;  // seconds of game time

    void OnEnable() override;
};
