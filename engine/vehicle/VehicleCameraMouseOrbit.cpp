/*
 * Keeps two sets of orbit values: the ones the pointer asks for (yaw, pitch, distance) and the
 * eased ones the camera uses. Update changes the first set, moves the second towards it and calls
 * Place; Reset makes both equal, so the camera jumps there. After a reset the yaw is a world angle
 * and does not turn with the car.
 */
#include "engine/vehicle/VehicleCameraMouseOrbit.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "engine/vehicle/detail/CameraObstacles.h"

namespace engine {

void VehicleCameraMouseOrbit::SetViewConfig(VehicleViewConfig* view) {
    VehicleCameraMode::SetViewConfig(view);
    if (view) distance = view->viewDistance;
}

Vector3 VehicleCameraMouseOrbit::Centre(Transform& target, const Vector3& offset) const {
    if (VehicleViewConfig* view = viewConfig(); view && view->orbitCamView)
        return view->orbitCamView->position();
    return target.position() + offset;
}

void VehicleCameraMouseOrbit::Place(Transform& camera, Transform& target, const Vector3& offset, float yawNow,
                                    float pitchNow, float distanceNow) {
    const Vector3 centre = Centre(target, offset);
    const Quaternion rotation = Quaternion::Euler(pitchNow, yawNow, 0);
    // The camera backs away from the centre along its own view axis, so it looks straight at it.
    // At distance 8 and pitch 20 it is about 2.7 above and 7.5 behind.
    Vector3 position = centre + rotation * Vector3(0, 0, -distanceNow);
    if (cameraCollisions) {
        QueryFilter filter;
        filter.layerMask = collisionMask;
        // The car's own body must not count as an obstacle, or the camera would be pulled into it.
        if (Transform* root = target.root())
            filter.ignoreBody = root->gameObject()->GetComponent<Rigidbody>();
        // The shortened distance is not stored, so the orbit returns to its full size once the
        // view is clear.
        position = detail::PullInFromObstacles(centre, position, obstacleRadius, filter);
    }
    camera.SetPositionAndRotation(position, rotation);
}

void VehicleCameraMouseOrbit::Reset(Transform& camera, Transform* target, const Vector3& offset) {
    if (!target) return;
    // Behind the car, a little above it.
    const Vector3 f = target->forward();
    // Facing +x gives 90 degrees. A car pointing straight up or down has no heading and gets 0.
    yaw = currentYaw_ = (f.x * f.x + f.z * f.z) > 1e-8f ? std::atan2(f.x, f.z) * Mathf::Rad2Deg : 0.0f;
    pitch = currentPitch_ = defaultPitch;
    distance = Mathf::Clamp(distance, minDistance, maxDistance);
    currentDistance_ = distance;
    Place(camera, *target, offset, currentYaw_, currentPitch_, currentDistance_);
}

void VehicleCameraMouseOrbit::Update(Transform& camera, Transform* target, const Vector3& offset, float dt) {
    if (!target) return;
    if (Input::GetMouseButton(0)) {
        yaw += Input::GetAxis("Mouse X") * dragSpeed;
        pitch -= Input::GetAxis("Mouse Y") * dragSpeed;
    }
    // Clamping the requested value itself means a drag past the limit does not build up and have
    // to be undone.
    pitch = Mathf::Clamp(pitch, minPitch, maxPitch);
    distance =
        Mathf::Clamp(distance - Input::GetAxis("Mouse ScrollWheel") * wheelSpeed, minDistance, maxDistance);
    const float t = 1.0f - std::exp(-damping * dt);
    // Yaw is not wrapped, so it needs LerpAngle to take the short way round; pitch is bounded and
    // can use a plain Lerp.
    currentYaw_ = Mathf::LerpAngle(currentYaw_, yaw, t);
    currentPitch_ = Mathf::Lerp(currentPitch_, pitch, t);
    currentDistance_ = Mathf::Lerp(currentDistance_, distance, t);
    Place(camera, *target, offset, currentYaw_, currentPitch_, currentDistance_);
}

}  // namespace engine
