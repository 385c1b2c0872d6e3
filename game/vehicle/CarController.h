#pragma once
// A turn-only controller for a flying vehicle: yaws with the "Horizontal" axis
// and watches for the ground below when the flight ends.
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Slider;
class Rigidbody;
}  // namespace engine

class CarController : public engine::Component {
public:
    float xRotSpeed = 50.0f;  // degrees per second of yaw at full input
    float hAxis = 0.0f;
    engine::Ref<engine::Slider> slider;
    float gasThrottle = 0.0f;
    bool isEndFly = false;
    int layer = ~0;  // layer mask of the ground test
    engine::RaycastHit hit;

    void Start() override;
    void Update() override;
    void GasPedal(engine::Slider* s);

private:
    engine::Ref<engine::Rigidbody> body_;
};
