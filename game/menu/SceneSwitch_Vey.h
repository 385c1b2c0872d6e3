#pragma once
// Splash switcher: loads "MainMenu" directly after `time` seconds.
#include "engine/core/Component.h"

class SceneSwitch_Vey : public engine::Component {
public:
    int time = 2;

    void Start() override;
    void Switch();
};
