#pragma once
// The level scene's own set dressing around whatever course is built: the
// start arch and its spark effect, the finish flags the course moves to its
// end point, the bus shelter, and the ring of buildings round the parking lot.
#include "engine/core/GameObject.h"

namespace content {

struct StuntLevelDressing {
    engine::GameObject* startPoint = nullptr;        // the start arch, at the origin facing +Z
    engine::GameObject* startEffect = nullptr;       // sparks over the arch
    engine::GameObject* endPoint = nullptr;          // the finish flags, inactive until a course places them
    engine::GameObject* busPoint = nullptr;          // the bus shelter beside the start
    engine::GameObject* parkingBuildings = nullptr;  // the buildings round the parking lot, inactive
};

StuntLevelDressing BuildStuntLevelDressing();

}  // namespace content
