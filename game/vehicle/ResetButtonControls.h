#pragma once
// Sits on a control layout and releases every held control when the layout is
// shown and when it is hidden, so no accelerator or steering stays latched.
#include "engine/core/Component.h"

class VehicleStandardInput;

class ResetButtonControls : public engine::Component {
public:
    engine::Ref<VehicleStandardInput> inp;
    void OnEnable() override;
    void OnDisable() override;
};
