#include "engine/traffic/WheelsRotation.h"

#include "engine/core/GameObject.h"
#include "engine/traffic/BikeComponents.h"
#include "engine/traffic/TrafficVehicle.h"

namespace engine {

void WheelsRotation::Update() {
    if (BikeComponents* bike = gameObject()->GetComponentInParent<BikeComponents>(); bike && !bike->driving)
        return;
    if (TrafficVehicle* vehicle = gameObject()->GetComponentInParent<TrafficVehicle>();
        vehicle && vehicle->speed() < 0.1f)
        return;
    for (const Ref<Transform>& wheel : wheels)
        if (Transform* t = wheel.get()) t->Rotate(Vector3::right(), degreesPerFrame, Space::Self);
}

}  // namespace engine
