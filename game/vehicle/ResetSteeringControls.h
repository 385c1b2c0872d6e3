#pragma once
// Sits on a control layout and releases every held control when the layout is
// hidden, so no accelerator or steering stays latched.
#include "engine/core/Component.h"

class VehicleStandardInput;

class ResetSteeringControls : public engine::Component {
public:
    engine::Ref<VehicleStandardInput> inp;
    void OnDisable() override;
};
