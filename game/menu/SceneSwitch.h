#pragma once
// Splash switcher: opens the scene at build index 1 asynchronously after `time`
// seconds and sets the frame-rate target to 60.
#include "engine/core/Component.h"

class SceneSwitch : public engine::Component {
public:
    int time = 2;  // seconds before the switch

    void Start() override;
    void Switch();
};
