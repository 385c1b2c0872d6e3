#pragma once
// The chase view: behind and above the car along its heading on the ground
// plane, at the view configuration's distance and height, easing after it
// (critically damped position, exponential turn) and kept out of walls.
#include "engine/vehicle/VehicleCameraMode.h"

namespace engine {

class VehicleCameraSmoothFollow : public VehicleCameraMode {
public:
    Type type() const override { return Type::SmoothFollow; }

    float distance = 6.5f;            // m behind, unless the view configuration says
    float height = 2.4f;              // m above, unless the view configuration says
    float lookAboveTarget = 0.0f;     // m above the aim point that the camera looks at
    float positionSmoothTime = 0.2f;  // s
    float rotationSharpness = 10.0f;  // 1/s
    float obstacleRadius = 0.3f;      // m

    void SetViewConfig(VehicleViewConfig* view) override;
    void Reset(Transform& camera, Transform* target, const Vector3& offset) override;
    void Update(Transform& camera, Transform* target, const Vector3& offset, float dt) override;

private:
    Vector3 Wanted(const Transform& target, const Vector3& aim);

    Vector3 heading_{0, 0, 1};
    Vector3 velocity_;
};

}  // namespace engine
