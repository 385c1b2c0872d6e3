#pragma once
// The performance bars of the vehicle the garage shows: its name and three
// bars (horsepower, power, weight) filled from the shown vehicle's record.
// Built with the garage page; the garage calls SetVehicleSpecs when it shows
// and after every move, and the manager itself once 0.2 s after it is created.
#include "engine/core/Component.h"
#include "game/menu/VehicleSpecs.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CustomizationManager : public engine::Component {
public:
    static engine::Ref<CustomizationManager> instance;

    engine::Ref<engine::Text> HP_Name;                         // the vehicle's name
    engine::Ref<engine::Image> HP_Text, PowerText, CarWeight;  // bars: fill = value / full scale
    // Readings beside the bars ("95 hp", "140 N·m", "1050 kg"); optional.
    engine::Ref<engine::Text> HP_Value, PowerValue, WeightValue;
    const VehicleSpecification* vehicleSpecification = &VehicleSpecification::Garage();

    static constexpr float kFullHP = 900, kFullPower = 450, kFullWeight = 5000;

    void Awake() override;
    // Shows the record of the profile's current vehicle; an index without a
    // record shows vehicle 0's.
    void SetVehicleSpecs();
};
