#include "game/vehicle/ControlsType.h"

#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/io/Prefs.h"

void ControlsType::OnEnable() {
    controlNum = engine::Prefs::GetInt("ControlType");
    ShowOnly(controlNum);
}

void ControlsType::selectControls(int num) {
    engine::Prefs::SetInt("ControlType", num);
    ShowOnly(num);
}

void ControlsType::ShowOnly(int code) {
    for (auto& c : Controls)
        if (c) c->SetActive(false);
    // A code without a layout (the pause screen stores up to 5) shows layout 0.
    int layout = engine::InRange(Controls, code) ? code : 0;
    if (layout != code) engine::Debug::Log("ControlsType: no layout for scheme " + std::to_string(code));
    if (engine::InRange(Controls, layout) && Controls[static_cast<size_t>(layout)])
        Controls[static_cast<size_t>(layout)]->SetActive(true);
}
