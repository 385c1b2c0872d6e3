#pragma once
// The taxi's follow camera: a component on the camera object that chases the
// player's vehicle from behind and above (its VehicleViewConfig distances),
// keeps out of walls with a sphere cast, and offers the driver's and orbit
// views. Moves its own transform in LateUpdate, after the vehicle moved.
// SetPlayerVehicle switches targets (after a vehicle swap); a target far away
// is cut to at once, a near one is followed smoothly.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class VehicleController;

class VehicleFollowCamera : public Component {
public:
    enum class Mode { Chase, Driver, Orbit };

    Mode mode = Mode::Chase;
    bool parkingView = false;         // the high view for parking levels
    float positionSmoothTime = 0.2f;  // s
    float rotationSharpness = 10.0f;  // 1/s
    float snapDistance = 30.0f;       // m: a target change further than this cuts instead of gliding
    bool avoidObstacles = true;
    float obstacleRadius = 0.3f;  // m
    int obstacleMask = ~0;
    float orbitYaw = 0;     // degrees around the vehicle, Orbit mode
    float orbitPitch = 20;  // degrees above the horizon, Orbit mode

    void SetPlayerVehicle(VehicleController* vehicle);
    VehicleController* playerVehicle() const;
    // Jumps to the wanted pose on the next LateUpdate.
    void Snap() { snapNext_ = true; }

    void LateUpdate() override;

private:
    void Desired(VehicleController& v, Vector3& position, Vector3& lookAt) const;

    Ref<VehicleController> target_;
    Vector3 velocity_;
    Vector3 heading_{0, 0, 1};
    bool snapNext_ = true;
    bool retargeted_ = false;
};

}  // namespace engine
