#pragma once
// Typewriter text: reveals its label's text one character every 0.05 s, then
// shows the OK button.
#include <string>

#include "engine/core/Component.h"

class AutoText : public engine::Component {
public:
    std::string objectiveText;
    std::string currentTxt;
    engine::Ref<engine::GameObject> okButton;
    bool activeOkBtn = true;  // hide the OK button while typing

    void OnEnable() override;
    engine::Routine ShowText();
};
