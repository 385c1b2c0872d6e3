#pragma once
// Props of a ride: the reach point dropped at a customer's destination (a
// lane-sized trigger tagged "ReachPoint", a glowing bay and beacon the driver
// can see from afar, and a minimap marker that retargets the route line).
#include "engine/core/Template.h"

namespace content {

class RideTemplates {
public:
    static constexpr float kBayLength = 12.0f, kBayWidth = 5.0f;  // metres, along and across the lane

    static const engine::TemplateRef& ReachPoint();
};

}  // namespace content
