/*
 * Turns the wheels by a fixed step each frame, not by distance covered, so their spin does not
 * follow the vehicle's speed. A missing bike or vehicle does not block the turn.
 */
#include "engine/traffic/WheelsRotation.h"

#include "engine/core/GameObject.h"
#include "engine/traffic/BikeComponents.h"
#include "engine/traffic/TrafficVehicle.h"

namespace engine {

void WheelsRotation::Start() {
    bike_ = gameObject()->GetComponentInParent<BikeComponents>();
    vehicle_ = gameObject()->GetComponentInParent<TrafficVehicle>();
}

void WheelsRotation::Update() {
    if (!RotActive) return;
    if (BikeComponents* bike = bike_.get(); bike && !bike->driving) return;
    if (TrafficVehicle* vehicle = vehicle_.get(); vehicle && vehicle->speed() < 0.1f) return;
    // The quaternion is kept between frames and rebuilt only when degreesPerFrame changes.
    if (degreesPerFrame != spinDegrees_) {
        spinDegrees_ = degreesPerFrame;
        spin_ = Quaternion::AngleAxis(degreesPerFrame, Vector3::right());
    }
    if (wheels.empty()) transform()->SetLocalRotation(transform()->localRotation() * spin_);
    for (const Ref<Transform>& wheel : wheels)
        if (Transform* t = wheel.get()) t->SetLocalRotation(t->localRotation() * spin_);
}

}  // namespace engine
