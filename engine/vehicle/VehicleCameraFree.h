#pragma once
// The free camera: this mode leaves the camera wherever a script or the
// player's own rig puts it; switching to it stops the controller placing it.
#include "engine/vehicle/VehicleCameraMode.h"

namespace engine {

class VehicleCameraFree : public VehicleCameraMode {
public:
    Type type() const override { return Type::Free; }
};

}  // namespace engine
