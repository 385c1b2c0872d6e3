#pragma once
// The drive train as plain functions of the settings, the controls and the
// road speed: how hard the driven wheels pull, how hard each axle brakes, and
// the engine speed the sound follows. Pure, so the rig stays small.
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine::detail {

struct DriveCommand {
    float driveForce = 0;     // N over the driven wheels; negative drives backward
    float brakeFront = 0;     // N over the front axle
    float brakeRear = 0;      // N over the rear axle
    float handbrake = 0;      // N over the handbrake wheels
    float engineBraking = 0;  // N over the driven wheels (throttle released)
    bool braking = false;     // a brake pedal is applied
    bool reversing = false;   // driving backward
};

// `speed` is the signed forward speed (m/s); `wheelRadius` that of the driven wheels (m).
DriveCommand ComputeDrive(const VehicleSettings& s, const VehicleControls& c, float speed, float wheelRadius);

// The torque curve at a fraction of the top speed (clamped to its ends; 1 without points).
float TorqueAt(const VehicleSettings& s, float speed01);

struct EngineState {
    int gear = 0;
    float rpm01 = 0;  // 0 idle .. 1 the top of a gear
};
EngineState ComputeEngine(const VehicleSettings& s, float speed, float throttle);

// Inputs clamped to their ranges; NaN reads as 0.
VehicleControls Sanitized(const VehicleControls& c);

}  // namespace engine::detail
