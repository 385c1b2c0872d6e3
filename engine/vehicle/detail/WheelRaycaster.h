#pragma once
// The rays a vehicle's wheels cast for the ground: solid geometry and other
// vehicles only (never its own chassis, never triggers), through the layer
// matrix. Owned by the VehicleRig.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(WorldImpl& world, const BodyRecord* chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    WorldImpl& world_;
    const BodyRecord* chassis_;
};

}  // namespace engine::detail
