#pragma once
// How a vehicle drives: limits, engine, brakes, tyres, suspension and wheel
// layout. Filled by VehicleBuilder's descriptors (or by hand); the controller
// reads the drive values every step and applies mass, centre of mass and wheel
// geometry on VehicleController::ApplySettings.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace engine {

// The engine's pull at a road speed: at `speed01` of the top speed it gives
// `torque01` of its peak torque (points in rising speed; linear in between).
struct TorquePoint {
    float speed01 = 0;
    float torque01 = 1;
};

struct WheelSettings {
    std::string name;      // e.g. "Wheel FL"
    Vector3 position;      // wheel centre with the suspension at rest length, vehicle space (m)
    float radius = 0.33f;  // m
    bool steered = false;
    bool driven = false;
    bool handbrake = false;  // the handbrake acts on this wheel
    Ref<Transform> visual;   // moved, steered and spun with the wheel (optional)
};

struct VehicleSettings {
    // --- limits ---
    float topSpeed = 25.0f;           // m/s forward; reached and never exceeded
    float reverseTopSpeed = 7.0f;     // m/s backward
    float steeringLock = 35.0f;       // degrees at the wheels, at low speed
    float highSpeedSteering = 0.35f;  // fraction of the lock left at top speed
    float steeringRate = 160.0f;      // degrees per second the wheels turn toward the input

    // --- mass ---
    float mass = 1250.0f;                      // kg
    Vector3 centerOfMass{0.0f, 0.45f, 0.05f};  // vehicle space (m); low, so kerbs do not flip it

    // --- engine and brakes ---
    float engineTorque = 1500.0f;  // N*m at the driven wheels at the curve's peak
    std::vector<TorquePoint> torqueCurve{{0.0f, 1.0f}, {0.4f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.6f}};
    float reverseTorque = 0.6f;        // fraction of the torque available in reverse
    int gears = 5;                     // only shapes the engine speed the sound follows
    float engineBraking = 900.0f;      // N on the driven wheels with the throttle released
    float brakeForce = 12000.0f;       // N over all wheels at full brake
    float frontBrakeShare = 0.6f;      // of brakeForce
    float handbrakeForce = 7000.0f;    // N over the handbrake wheels
    float airDrag = 0.42f;             // N per (m/s)^2
    float rollingResistance = 0.012f;  // fraction of the weight

    // --- tyres and suspension ---
    float grip = 1.1f;                   // tyre friction coefficient
    float handbrakeGrip = 0.35f;         // fraction of grip the handbrake wheels keep while it is pulled
    float suspensionRestLength = 0.30f;  // m
    float suspensionTravel = 0.20f;      // m either way from rest
    float suspensionStiffness = 30.0f;   // spring rate per kg of vehicle (N/m per kg)
    float suspensionDampingCompression = 2.4f;  // per kg of vehicle (N*s/m per kg)
    float suspensionDampingRelaxation = 3.4f;
    // Height at which side forces act: 0 at the centre of mass (no roll), 1 at the ground.
    float rollInfluence = 0.15f;
    float antiRoll = 9000.0f;  // N per metre of travel difference across an axle

    std::vector<WheelSettings> wheels;
};

}  // namespace engine
