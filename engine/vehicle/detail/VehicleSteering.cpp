#include "engine/vehicle/detail/VehicleSteering.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine::detail {

float SteeringLockAt(const VehicleSettings& s, float speed) {
    float lock = std::isfinite(s.steeringLock) ? Mathf::Clamp(s.steeringLock, 0.0f, 80.0f) : 0.0f;
    if (!(s.topSpeed > 0)) return lock;
    float keep = std::isfinite(s.highSpeedSteering) ? Mathf::Clamp01(s.highSpeedSteering) : 1.0f;
    float t = Mathf::InverseLerp(0.2f * s.topSpeed, s.topSpeed, std::fabs(speed));
    return lock * Mathf::Lerp(1.0f, keep, t);
}

float WheelSteerAngle(float steer, float x, float wheelBase) {
    if (std::fabs(steer) < 1e-4f || !(wheelBase > 0) || std::fabs(x) < 1e-3f) return steer;
    // Turn centre on the rear axle line at radius R from the vehicle's centre line.
    float radius = wheelBase / std::tan(std::fabs(steer) * Mathf::Deg2Rad);
    float side = steer > 0 ? x : -x;  // > 0: this wheel is on the inside of the turn
    float angle = std::atan(wheelBase / std::max(0.1f, radius - side)) * Mathf::Rad2Deg;
    return steer > 0 ? angle : -angle;
}

}  // namespace engine::detail
