#pragma once
// Stand-in looks for traffic until content supplies models: box cars in a few
// colours, a bike with a box rider, and capsule pedestrians, each already
// carrying the kit's components. Used by the TrafficManager when its template
// lists are empty, and by tests and benchmarks.
#include <vector>

#include "engine/core/Template.h"

namespace engine {

class TrafficTemplates {
public:
    static std::vector<TemplateRef> Cars();
    static TemplateRef Bike();
    static TemplateRef Pedestrian();
};

}  // namespace engine
