#pragma once
// The inside (driver's) view: the camera sits on a point of the car and turns
// with it: the view configuration's driver view, else the target itself.
#include "engine/vehicle/VehicleCameraMode.h"

namespace engine {

class VehicleCameraAttachTo : public VehicleCameraMode {
public:
    Type type() const override { return Type::AttachTo; }

    Ref<Transform> attachPoint;  // overrides the driver view when set

    void OnEnable(Transform& camera, Transform* target, const Vector3& offset) override;
    void Reset(Transform& camera, Transform* target, const Vector3& offset) override;
    void Update(Transform& camera, Transform* target, const Vector3& offset, float dt) override;

private:
    Transform* Point(Transform* target) const;
};

}  // namespace engine
