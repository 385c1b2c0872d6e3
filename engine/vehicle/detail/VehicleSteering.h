#pragma once
// Steering geometry: the lock that speed leaves, and each wheel's angle for a
// steering angle (Ackermann, so the inner front wheel turns more).
#include "engine/vehicle/VehicleSettings.h"

namespace engine::detail {

// Degrees available at `speed` m/s: the full lock up to a fifth of the top
// speed, then shrinking toward highSpeedSteering of it at top speed.
float SteeringLockAt(const VehicleSettings& s, float speed);

// Angle in degrees of a wheel at lateral offset `x` (m, + right) for the
// vehicle's steering angle `steer` (degrees, + right) and `wheelBase` (m).
float WheelSteerAngle(float steer, float x, float wheelBase);

}  // namespace engine::detail
