/*
 * Works out a goal behind and above the car and eases the camera towards it. Wanted gives the goal
 * to both Reset, which jumps there, and Update, which damps the position and turns the view. The
 * last usable heading and the damper's velocity are kept between calls, so Reset should run before
 * the first Update after a mode switch.
 */
#include "engine/vehicle/VehicleCameraSmoothFollow.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "engine/vehicle/detail/CameraObstacles.h"

namespace engine {

void VehicleCameraSmoothFollow::SetViewConfig(VehicleViewConfig* view) {
    VehicleCameraMode::SetViewConfig(view);
    if (view) {
        distance = view->viewDistance;
        height = view->viewHeight;
    }
}

Vector3 VehicleCameraSmoothFollow::Wanted(const Transform& target, const Vector3& aim) {
    // The heading on the ground plane, kept while the car points straight up or down.
    const Vector3 f = target.forward();
    const Vector3 flat(f.x, 0, f.z);
    // Below a flat length of 0.01, roughly half a degree from vertical, the direction would be
    // noise, so the old heading stays.
    if (flat.sqrMagnitude() > 1e-4f) heading_ = flat.normalized();
    // With the aim at (0, 1, 0), heading +z, distance 6.5 and height 2.4, the goal is (0, 3.4,
    // -6.5).
    Vector3 wanted = aim - heading_ * distance + Vector3(0, height, 0);
    if (cameraCollisions) {
        QueryFilter filter;
        filter.layerMask = collisionMask;
        Transform* root = const_cast<Transform&>(target).root();
        // Without this the car's own colliders, which surround the aim point, could block the
        // view.
        if (root) filter.ignoreBody = root->gameObject()->GetComponent<Rigidbody>();
        wanted = detail::PullInFromObstacles(aim, wanted, obstacleRadius, filter);
    }
    return wanted;
}

void VehicleCameraSmoothFollow::Reset(Transform& camera, Transform* target, const Vector3& offset) {
    if (!target) return;
    const Vector3 aim = target->position() + offset;
    const Vector3 wanted = Wanted(*target, aim);
    // Velocity left from earlier motion would carry the camera off its new place at the next
    // Update.
    velocity_ = Vector3::zero();
    const Vector3 look = aim + Vector3(0, lookAboveTarget, 0) - wanted;
    camera.SetPositionAndRotation(
        wanted, look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look) : camera.rotation());
}

void VehicleCameraSmoothFollow::Update(Transform& camera, Transform* target, const Vector3& offset,
                                       float dt) {
    if (!target) return;
    const Vector3 aim = target->position() + offset;
    const Vector3 wanted = Wanted(*target, aim);
    // SmoothDamp reads and updates velocity_, so it must persist from frame to frame.
    const Vector3 position =
        Vector3::SmoothDamp(camera.position(), wanted, velocity_, positionSmoothTime, dt);
    // Aims from the eased position, not the goal, so the view still turns to the car while the
    // camera lags behind.
    const Vector3 look = aim + Vector3(0, lookAboveTarget, 0) - position;
    Quaternion rotation = camera.rotation();
    if (look.sqrMagnitude() > 1e-8f)
        rotation = Quaternion::Slerp(rotation, Quaternion::LookRotation(look),
                                     1.0f - std::exp(-rotationSharpness * dt));
    camera.SetPositionAndRotation(position, rotation);
}

}  // namespace engine
