#pragma once
// A fixed post that keeps turning to the car: the camera stays where it is and
// looks at the aim point (a roadside view).
#include "engine/vehicle/VehicleCameraMode.h"

namespace engine {

class VehicleCameraLookAt : public VehicleCameraMode {
public:
    Type type() const override { return Type::LookAt; }

    float rotationSharpness = 10.0f;  // 1/s; the reset turns at once

    void Reset(Transform& camera, Transform* target, const Vector3& offset) override;
    void Update(Transform& camera, Transform* target, const Vector3& offset, float dt) override;
};

}  // namespace engine
