/*
 * Sweeps a sphere from the pivot toward the wanted spot and stops the camera at the hit distance.
 */
#include "engine/vehicle/detail/CameraObstacles.h"

#include <algorithm>

#include "engine/physics/RaycastHit.h"

namespace engine::detail {

Vector3 PullInFromObstacles(const Vector3& pivot, const Vector3& wanted, float radius,
                            const QueryFilter& filter, float minDistance) {
    const Vector3 toCam = wanted - pivot;
    const float length = toCam.magnitude();
    RaycastHit hit;
    // Under 1 cm there is no usable direction to sweep or divide by.
    if (length > 0.01f && Physics::SphereCast(pivot, radius, toCam, length, filter, hit))
        return pivot + toCam / length * std::max(minDistance, hit.distance);
    return wanted;
}

}  // namespace engine::detail
