#pragma once
// Keeps a camera out of walls: the spot it wants, pulled in towards what it
// looks at to just before the first collider in between. Shared by the
// vehicle cameras (the follow camera and the camera modes).
#include "engine/core/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine::detail {

// `wanted` pulled in along the line from `pivot` to just before a hit of a
// sphere of `radius` swept from the pivot; never closer than `minDistance`.
Vector3 PullInFromObstacles(const Vector3& pivot, const Vector3& wanted, float radius,
                            const QueryFilter& filter, float minDistance = 0.2f);

}  // namespace engine::detail
