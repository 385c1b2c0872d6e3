#pragma once
// The rays a vehicle's wheels cast for the ground: solid geometry and other
// vehicles only (never its own chassis, never triggers), through the layer
// matrix. Before each step the rig hands it the box the wheels will probe; it
// collects the objects there once, and each wheel ray then tests only those
// (a ray outside the box falls back to a full world query). Owned by the
// VehicleRig.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsExtension.h"

namespace engine::detail {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(physics_ext::World& world, uint64_t chassisId, int chassisLayer)
        : world_(world), chassisId_(chassisId), chassisLayer_(chassisLayer) {}

    // Objects the wheels may touch during the coming step, within the box.
    void Prepare(const btVector3& boxMin, const btVector3& boxMax);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // Whether the ground filter admits an object.
    bool Admits(const btCollisionObject* o) const;

private:
    physics_ext::World& world_;
    uint64_t chassisId_;  // the vehicle's own body, never ground to itself
    int chassisLayer_;
    std::vector<btCollisionObject*> candidates_;
    btVector3 boxMin_{0, 0, 0}, boxMax_{0, 0, 0};
    bool prepared_ = false;
};

}  // namespace engine::detail
