#include "engine/vehicle/detail/VehicleDrive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine::detail {
namespace {

// Below this speed (m/s) the pedal that points the other way drives instead of braking.
constexpr float kDirectionChangeSpeed = 0.5f;
// The engine's pull fades to nothing over the last fraction of the top speed.
constexpr float kGovernorBand = 0.01f;

float Clean(float v, float lo, float hi) { return std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : 0.0f; }
float Positive(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

// Force at the contact patch pulling toward `top` at `speed` (both m/s, speed signed along the pull).
float Pull(const VehicleSettings& s, float speed, float top, float radius) {
    if (!(top > 0) || !(radius > 0)) return 0;
    float x = std::max(0.0f, speed) / top;
    float governor = Mathf::Clamp01((1.0f - x) / kGovernorBand);
    return Positive(s.engineTorque) * TorqueAt(s, x) / radius * governor;
}

}  // namespace

VehicleControls Sanitized(const VehicleControls& c) {
    return {Clean(c.steer, -1, 1), Clean(c.throttle, -1, 1), Clean(c.brake, 0, 1), Clean(c.handbrake, 0, 1)};
}

float TorqueAt(const VehicleSettings& s, float x) {
    const auto& pts = s.torqueCurve;
    if (pts.empty()) return 1.0f;
    if (x <= pts.front().speed01) return std::max(0.0f, pts.front().torque01);
    for (size_t i = 1; i < pts.size(); ++i) {
        if (x <= pts[i].speed01) {
            float span = pts[i].speed01 - pts[i - 1].speed01;
            float t = span > 0 ? (x - pts[i - 1].speed01) / span : 1.0f;
            return std::max(0.0f, Mathf::LerpUnclamped(pts[i - 1].torque01, pts[i].torque01, t));
        }
    }
    return std::max(0.0f, pts.back().torque01);
}

DriveCommand ComputeDrive(const VehicleSettings& s, const VehicleControls& in, float speed, float radius) {
    DriveCommand d;
    const VehicleControls c = Sanitized(in);
    float brake = c.brake;
    if (c.throttle > 0) {
        if (speed < -kDirectionChangeSpeed)
            brake = std::max(brake, c.throttle);  // still rolling back: stop first
        else
            d.driveForce = c.throttle * Pull(s, speed, s.topSpeed, radius);
    } else if (c.throttle < 0) {
        if (speed > kDirectionChangeSpeed) {
            brake = std::max(brake, -c.throttle);
        } else {
            d.driveForce =
                c.throttle * Clean(s.reverseTorque, 0, 10) * Pull(s, -speed, s.reverseTopSpeed, radius);
            d.reversing = true;
        }
    }
    if (brake > 0.01f) {
        d.braking = true;
        d.driveForce = 0;  // the brake pedal wins over the throttle
        float total = brake * Positive(s.brakeForce);
        float front = Clean(s.frontBrakeShare, 0, 1);
        d.brakeFront = total * front;
        d.brakeRear = total * (1.0f - front);
    }
    d.handbrake = c.handbrake * Positive(s.handbrakeForce);
    if (d.driveForce == 0 && !d.braking) d.engineBraking = Positive(s.engineBraking);
    if (speed < -kDirectionChangeSpeed && c.throttle <= 0) d.reversing = true;
    return d;
}

EngineState ComputeEngine(const VehicleSettings& s, float speed, float throttle) {
    EngineState e;
    const int gears = std::max(1, s.gears);
    const float top = speed >= 0 ? s.topSpeed : s.reverseTopSpeed;
    if (!(top > 0)) return e;
    float x = Mathf::Clamp01(std::fabs(speed) / top) * static_cast<float>(gears);
    e.gear = std::min(gears - 1, static_cast<int>(x));
    float within = Mathf::Clamp01(x - static_cast<float>(e.gear));
    // First gear rises from idle; higher gears from where the last shift dropped the revs.
    e.rpm01 = Mathf::Lerp(e.gear == 0 ? 0.0f : 0.35f, 1.0f, within);
    // Pulling away, the clutch lets the engine rev ahead of the wheels.
    float t = std::isfinite(throttle) ? std::min(std::fabs(throttle), 1.0f) : 0.0f;
    if (std::fabs(speed) < 1.0f) e.rpm01 = std::max(e.rpm01, 0.3f * t);
    return e;
}

}  // namespace engine::detail
