#pragma once
// The rays a vehicle's wheels cast for the ground: solid geometry and other
// vehicles only (never its own chassis, never triggers), through the layer
// matrix. Before each step the rig hands it the box the wheels will probe; it
// collects the objects there once, and each wheel ray then tests only those
// (a ray outside the box falls back to a full world query). Owned by the
// VehicleRig.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(WorldImpl& world, const BodyRecord* chassis) : world_(world), chassis_(chassis) {}

    // Objects the wheels may touch during the coming step, within the box.
    void Prepare(const btVector3& boxMin, const btVector3& boxMax);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // Whether the ground filter admits an object.
    bool Admits(const btCollisionObject* o) const;

private:
    WorldImpl& world_;
    const BodyRecord* chassis_;
    std::vector<btCollisionObject*> candidates_;
    btVector3 boxMin_{0, 0, 0}, boxMax_{0, 0, 0};
    bool prepared_ = false;
};

}  // namespace engine::detail
