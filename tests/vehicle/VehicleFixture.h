#pragma once
// A headless engine with a physics world and a 2 km flat ground, helpers to
// place stock vehicles, and a hash of a vehicle's pose for determinism checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleBuilder.h"
#include "engine/vehicle/VehicleController.h"

namespace vehicletest {

using namespace engine;

struct Proving {
    Engine engine;
    PhysicsWorld* world;
    Proving() {
        world = engine.AddService(std::make_unique<PhysicsWorld>());
        Block("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
    }
    static GameObject* Block(const std::string& name, const Vector3& center, const Vector3& size,
                             const Vector3& euler = Vector3::zero()) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(center, Quaternion::Euler(euler));
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // A stock vehicle at `position` heading `yaw` degrees from +Z, settled on its wheels.
    VehicleController* Vehicle(const VehicleDescriptor& d, const Vector3& position = Vector3::zero(),
                               float yaw = 0) {
        GameObject* go = VehicleBuilder::Build(d, position, Quaternion::Euler(0, yaw, 0));
        Steps(25);
        return go->GetComponent<VehicleController>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.clock().fixedDeltaTime);
    }
    // Full throttle until `speed` m/s (or the step budget runs out); returns the steps taken.
    int AccelerateTo(VehicleController* v, float speed, int budget = 2000) {
        v->ThrottleInput(1);
        int n = 0;
        while (v->speed() < speed && n < budget) {
            Steps(1);
            ++n;
        }
        v->ThrottleInput(0);
        return n;
    }
};

// Bit-exact hash of position, rotation and velocity: equal only for identical runs.
inline uint64_t PoseHash(VehicleController* v) {
    const Transform* t = v->transform();
    const Vector3 p = t->position(), vel = v->rigidbody()->velocity();
    const Quaternion q = t->rotation();
    const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, vel.x, vel.y, vel.z};
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bits
    for (float f : values) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    return h;
}

// Angle in degrees between where the vehicle points and where it moves, on the ground plane.
inline float SlipAngle(VehicleController* v) {
    Vector3 vel = v->rigidbody()->velocity();
    Vector3 f = v->transform()->forward();
    Vector3 a(vel.x, 0, vel.z), b(f.x, 0, f.z);
    return a.magnitude() < 0.5f ? 0.0f : Vector3::Angle(a, b);
}

}  // namespace vehicletest
