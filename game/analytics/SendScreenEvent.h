#pragma once
// Reports its screen every time the screen is shown, at once or 2 s later.
#include <string>

#include "engine/core/Component.h"

class SendScreenEvent : public engine::Component {
public:
    std::string ScreenName;
    bool isWait = false;

    void OnEnable() override;
    void SendEvent();
};
