/*
 * While there is a target, LateUpdate refreshes the heading, gets a camera spot and a look-at
 * point from Desired, pulls the spot in front of obstacles, then jumps or glides there. The
 * heading has to be updated before Desired runs, because the chase and orbit spots are built from
 * it. SetPlayerVehicle only marks the change; whether to cut or glide is decided once the new spot
 * is known.
 */
#include "engine/vehicle/VehicleFollowCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "engine/vehicle/detail/CameraObstacles.h"

namespace engine {

void VehicleFollowCamera::SetPlayerVehicle(VehicleController* vehicle) {
    // Setting the current vehicle again must not count as a target change, which could cut the
    // camera.
    if (target_.get() == vehicle) return;
    target_ = vehicle;
    retargeted_ = true;
}

VehicleController* VehicleFollowCamera::playerVehicle() const { return target_.get(); }

void VehicleFollowCamera::Desired(VehicleController& v, Vector3& position, Vector3& lookAt) const {
    Transform* car = v.transform();
    const VehicleViewConfig* view = v.GetComponent<VehicleViewConfig>();
    float distance = view ? view->viewDistance : 6.5f;
    float height = view ? view->viewHeight : 2.4f;
    if (parkingView && view) {
        // With the default distances a ratio of 0.5 gives 7.75 m back and 4.7 m up.
        float t = Mathf::Clamp01(view->parkingViewRatio);
        distance = Mathf::Lerp(distance, view->parkingViewDistance, t);
        height = Mathf::Lerp(height, view->parkingViewHeight, t);
    }
    lookAt =
        view && view->lookAtPoint ? view->lookAtPoint->position() : car->position() + Vector3(0, 1.2f, 0);
    switch (mode) {
        case Mode::Driver:
            position = view && view->driverView ? view->driverView->position() : lookAt;
            lookAt = position + car->forward() * 10.0f;
            break;
        case Mode::Orbit: {
            Vector3 pivot = view && view->orbitCamView ? view->orbitCamView->position() : lookAt;
            // A heading of (1, 0, 0) gives 90 degrees, so an orbitYaw of 0 stays behind the car as
            // it turns.
            float yaw = std::atan2(heading_.x, heading_.z) * Mathf::Rad2Deg + orbitYaw;
            position = pivot + Quaternion::Euler(orbitPitch, yaw, 0) * Vector3(0, 0, -distance);
            lookAt = pivot;
            break;
        }
        case Mode::Chase:
            position = car->position() - heading_ * distance + Vector3(0, height, 0);
            break;
    }
}

void VehicleFollowCamera::LateUpdate() {
    VehicleController* v = target_.get();
    if (!v) return;
    Transform* cam = transform();
    Transform* car = v->transform();
    // Chase along the heading on the ground plane, kept when the car points straight up or down.
    Vector3 flat(car->forward().x, 0, car->forward().z);
    if (flat.sqrMagnitude() > 1e-4f) heading_ = flat.normalized();

    Vector3 wanted, lookAt;
    Desired(*v, wanted, lookAt);
    if (avoidObstacles && mode != Mode::Driver) {
        // Pull in before a wall between the car and the wanted spot.
        QueryFilter filter;
        filter.layerMask = obstacleMask;
        // The sweep starts at the car, whose own body would otherwise block it.
        filter.ignoreBody = v->rigidbody();
        wanted = detail::PullInFromObstacles(lookAt, wanted, obstacleRadius, filter);
    }
    if (retargeted_) {
        retargeted_ = false;
        if ((cam->position() - wanted).magnitude() > snapDistance) snapNext_ = true;
    }
    const float dt = Time::deltaTime();
    Vector3 position;
    Quaternion rotation;
    const Vector3 look = lookAt - wanted;
    const Quaternion wantedRot =
        look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look) : cam->rotation();
    // The driver's view takes this branch every frame, since smoothing would let the eye trail
    // behind the moving seat.
    if (snapNext_ || mode == Mode::Driver) {
        snapNext_ = false;
        // Speed left from an earlier glide would otherwise carry into the next SmoothDamp.
        velocity_ = Vector3::zero();
        position = wanted;
        rotation = mode == Mode::Driver ? car->rotation() : wantedRot;
    } else {
        position = Vector3::SmoothDamp(cam->position(), wanted, velocity_, positionSmoothTime, dt);
        // Aiming from the smoothed position, not the wanted one, keeps the look-at point in view
        // while the camera lags.
        Vector3 aim = lookAt - position;
        Quaternion aimRot = aim.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(aim) : wantedRot;
        rotation = Quaternion::Slerp(cam->rotation(), aimRot, 1.0f - std::exp(-rotationSharpness * dt));
    }
    cam->SetPositionAndRotation(position, rotation);
}

}  // namespace engine
