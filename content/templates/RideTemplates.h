#pragma once
// Props of a ride: the reach point dropped at a customer's destination (a
// lane-sized trigger tagged "ReachPoint", a glowing bay under a column of light
// the driver can see from across the city, and a minimap marker that retargets the route line).
#include "engine/core/Template.h"

namespace content {

class RideTemplates {
public:
    static constexpr float kBayLength = 12.0f, kBayWidth = 5.0f;  // metres, along and across the lane
    static constexpr float kLightColumnHeight = 90.0f;            // metres: over the tallest roofs (60 m)

    static const engine::TemplateRef& ReachPoint();
};

}  // namespace content
