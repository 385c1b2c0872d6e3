#include "game/vehicle/ControlsType.h"

#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "game/data/ProfileKeys.h"
#include "game/vehicle/VehicleStandardInput.h"

void ControlsType::OnEnable() {
    controlNum = ProfileKeys::ControlType.Get();
    ShowOnly(controlNum);
}

const char* ControlsType::SchemeName(int code) {
    switch (LayoutOf(code)) {
        case 1:
            return "Steering wheel";
        case 2:
            return "Tilt";
    }
    return "Arrow buttons";
}

void ControlsType::selectControls(int num) {
    ProfileKeys::ControlType.Set(num);
    ShowOnly(num);
    // The input beside these layouts steers by the scheme chosen at once: left on
    // its old scheme, a tilt chosen here would not steer, and arrows chosen after
    // tilt would be shown but ignored.
    if (auto* in = GetComponent<VehicleStandardInput>()) in->controlType = num;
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
