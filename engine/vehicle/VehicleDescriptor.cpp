#include "engine/vehicle/VehicleDescriptor.h"

namespace engine {

VehicleDescriptor VehicleDescriptor::Sedan() { return VehicleDescriptor{}; }

VehicleDescriptor VehicleDescriptor::Rickshaw() {
    VehicleDescriptor d;
    d.name = "Rickshaw";
    d.bodySize = {1.3f, 0.75f, 2.5f};
    d.bodyClearance = 0.22f;
    d.bodyOffsetZ = 0.05f;
    d.cabinSize = {1.3f, 0.55f, 1.4f};  // the canopy
    d.cabinOffsetZ = -0.35f;
    d.wheelRadius = 0.21f;
    d.wheelBase = 1.95f;
    d.frontTrack = 0.0f;
    d.rearTrack = 1.2f;
    d.threeWheels = true;

    VehicleSettings& s = d.settings;
    s.topSpeed = 14.0f;  // about 50 km/h
    s.reverseTopSpeed = 4.0f;
    s.steeringLock = 40.0f;
    s.highSpeedSteering = 0.45f;
    s.steeringRate = 180.0f;
    s.mass = 420.0f;
    // Low and near the rear axle, where the engine and the passengers sit.
    s.centerOfMass = {0.0f, 0.7f, -0.4f};
    s.engineTorque = 190.0f;
    s.torqueCurve = {{0.0f, 1.0f}, {0.5f, 0.95f}, {1.0f, 0.6f}};
    s.gears = 4;
    s.engineBraking = 300.0f;
    s.brakeForce = 3600.0f;
    s.frontBrakeShare = 0.4f;
    s.handbrakeForce = 1800.0f;
    s.airDrag = 0.7f;
    s.rollingResistance = 0.015f;
    s.grip = 1.2f;
    s.suspensionRestLength = 0.2f;
    s.suspensionTravel = 0.12f;
    s.suspensionStiffness = 40.0f;
    s.suspensionDampingCompression = 3.0f;
    s.suspensionDampingRelaxation = 4.0f;
    // A three-wheeler has no trick against rolling: side forces act at the
    // ground, so a hard turn at speed can lift the inside rear wheel.
    s.rollInfluence = 1.0f;
    s.antiRoll = 2500.0f;
    return d;
}

}  // namespace engine
