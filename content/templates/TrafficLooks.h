#pragma once
// Traffic cars, bikes and pedestrians with the game's own looks, each carrying
// the traffic kit's components like the kit's stand-ins do. The city scene
// hands them to its TrafficManager through UseTemplatesForTraffic. Geometry is
// made once per template, so spawning builds no meshes for people.
#include <vector>

#include "engine/core/Template.h"

namespace engine {
class TrafficManager;
}

namespace content {

class TrafficLooks {
public:
    static const std::vector<engine::TemplateRef>& Cars();
    static const std::vector<engine::TemplateRef>& Bikes();
    static const std::vector<engine::TemplateRef>& Pedestrians();
};

// Fills the manager's vehicle, bike and pedestrian template lists with these looks.
void UseTemplatesForTraffic(engine::TrafficManager& manager);

}  // namespace content
