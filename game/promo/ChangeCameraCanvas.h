#pragma once
// Switches the taxi gameplay HUD to camera-space rendering while the object
// it is on is enabled (a promotion panel shown over a ride), and back to an
// overlay when disabled. In a scene without a taxi gameplay controller it
// does nothing.
#include "engine/core/Component.h"

class ChangeCameraCanvas : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};
