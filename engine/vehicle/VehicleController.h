#pragma once
// A drivable vehicle: four-wheel cars and three-wheel auto-rickshaws on a
// raycast-wheel chassis. Added to the vehicle's root object next to its
// Rigidbody (added if missing); usually built by VehicleBuilder. Game code
// writes `controls` (or the *Input calls) and reads speed and wheel state. At
// the start of every physics step, after every component's FixedUpdate, the
// controller turns the controls into steering, drive and brake forces; a
// disabled controller gives no drive and holds the vehicle with its brakes.
// Fuel is state the game keeps here; the controller never drains it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

class Rigidbody;

namespace detail {
class VehicleRig;
}

class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    VehicleSettings settings;
    VehicleControls controls;

    // Fuel level 0..1 and the tank it measures (litres), and the game's burn rate.
    float fuelTank = 1.0f;
    float tankCapacity = 62.0f;
    float fuelConsumptionRate = 0.1f;

    // Clamped writes into `controls`.
    void SteerInput(float steer);
    void ThrottleInput(float throttle);
    void BrakeInput(float brake);
    void HandbrakeInput(float handbrake);

    // Signed forward speed, m/s (negative while reversing).
    float speed() const;
    // Current steering angle at the wheels in degrees (positive right), within the lock.
    float steerAngle() const;
    int gear() const;             // 0-based, for the gauges
    float engineSpeed01() const;  // 0 idle .. 1 the top of a gear
    bool braking() const;         // the brakes are applied (brake lights)
    bool reversing() const;       // driving backward (reverse lights)
    int wheelCount() const;
    bool IsWheelGrounded(int wheel) const;
    float WheelSkid(int wheel) const;  // 0 gripping .. 1 sliding
    int groundedWheelCount() const;

    // Puts the vehicle upright on the ground at its current spot, facing its
    // current heading, at rest.
    void Reset();
    // Applies mass, centre of mass and wheel geometry (drive values are read every step).
    void ApplySettings();

    Rigidbody* rigidbody() const;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    friend class detail::VehicleRig;
    std::unique_ptr<detail::VehicleRig> rig_;
    Ref<Rigidbody> body_;
};

}  // namespace engine
