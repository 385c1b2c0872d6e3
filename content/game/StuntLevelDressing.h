#pragma once
// The level scene's own set dressing around whatever course is built: the
// start arch and its spark effect, the finish flags the course moves to its
// end point, the bus shelter, and the ring of buildings round the parking lot.
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace content {

struct StuntLevelDressing {
    engine::GameObject* startPoint = nullptr;        // the start arch, at the origin facing +Z
    engine::GameObject* startEffect = nullptr;       // sparks over the arch
    engine::GameObject* endPoint = nullptr;          // the finish flags, inactive until a course places them
    engine::GameObject* busPoint = nullptr;          // the bus shelter beside the start
    engine::GameObject* parkingBuildings = nullptr;  // the buildings round the parking lot, inactive
};

// `start` and `heading` (degrees about +Y) are the course's start; the arch's
// pillars and the shelter's column reach down `drop` metres to the ground below.
StuntLevelDressing BuildStuntLevelDressing(const engine::Vector3& start, float heading, float drop);

}  // namespace content
