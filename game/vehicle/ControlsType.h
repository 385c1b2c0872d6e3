#pragma once
// Shows the control layout of the stored scheme whenever it is enabled, and
// lets the pause screen step through the schemes.
#include <vector>

#include "engine/core/Component.h"

class ControlsType : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Controls;  // one per scheme code
    int controlNum = 0;

    void OnEnable() override;
    void selectControls(int num);

private:
    void ShowOnly(int code);
};
