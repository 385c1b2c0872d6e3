#include "engine/traffic/TrafficBike.h"

#include "engine/core/GameObject.h"
#include "engine/traffic/BikeComponents.h"

namespace engine {

TrafficBike::TrafficBike() {
    // Bikes ride slower and shorter than cars.
    cruiseSpeed = 7.0f;
    halfLength = 1.0f;
    laneHalfWidth = 1.2f;
}

void TrafficBike::Awake() {
    if (gameObject()->CompareTag("Untagged") || gameObject()->CompareTag("Vehicle"))
        gameObject()->SetTag("Bcycle");
    TrafficVehicle::Awake();
}

void TrafficBike::OnKnocked(float) {
    // The bike lies where it was hit from now on. With a rider aboard the rider
    // handling throws him first and then marks the bike riderless.
    resumeDelay = 1e9f;
    if (BikeComponents* bike = GetComponent<BikeComponents>(); bike && bike->driver)
        bike->driving = false;
    else
        status = TrafficStatus::EmptyOn;
}

}  // namespace engine
