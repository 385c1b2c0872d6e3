#pragma once
// The level cars of the stunt and parking levels, one template per vehicle
// index (the garage's twelve, same look and handling): each with its view
// configuration, brake lights, nitro with its effects, seats, the rear right
// door a passenger uses (cars only), and a driver who takes the seat. The
// level scene's vehicle manager creates the stored one. Made once, on first use.
#include <vector>

#include "engine/core/Template.h"

namespace content {

class LevelCarTemplates {
public:
    static const std::vector<engine::TemplateRef>& All();
    // Scale of the people seated in a car (rickshaws seat them a little larger):
    // keeps heads under the roof.
    static constexpr float kCarSeatScale = 0.8f;
    static constexpr float kRickshawSeatScale = 0.9f;
};

}  // namespace content
