#pragma once
// Spins decorative wheels of a traffic vehicle: 15 degrees a frame about their
// own x axis while the vehicle is moving and (for bikes) still ridden.
// Built into vehicle templates; runs every frame. The vehicle and bike parts
// it reads are found once, at Start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"

namespace engine {

class BikeComponents;
class TrafficVehicle;

class WheelsRotation : public Component {
public:
    std::vector<Ref<Transform>> wheels;  // the turned parts; none set turns this object itself
    float degreesPerFrame = 15.0f;
    bool RotActive = true;  // off: the wheels hold still

    void Start() override;
    void Update() override;

private:
    Ref<BikeComponents> bike_;
    Ref<TrafficVehicle> vehicle_;
    float spinDegrees_ = 0;                     // degreesPerFrame that spin_ was made for
    Quaternion spin_ = Quaternion::identity();  // one frame's turn about the wheel's x axis
};

}  // namespace engine
