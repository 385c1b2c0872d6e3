#pragma once
// A traffic bike: a TrafficVehicle (tag "Bcycle") whose knock ends the ride of
// its rider through the BikeComponents on the same object. Spawned by the
// TrafficManager from its bike templates.
#include "engine/traffic/TrafficVehicle.h"

namespace engine {

class TrafficBike : public TrafficVehicle {
public:
    TrafficBike();
    void Awake() override;

protected:
    void OnKnocked(float impactSpeed) override;
};

}  // namespace engine
