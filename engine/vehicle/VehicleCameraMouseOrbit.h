#pragma once
// The orbit view: round the car's orbit centre (the view configuration's
// orbit point, else the aim point) under a pointer drag ("Mouse X"/"Mouse Y"
// while the primary button is held) and the wheel ("Mouse ScrollWheel"),
// easing to the dragged yaw, pitch and distance.
#include "engine/vehicle/VehicleCameraMode.h"

namespace engine {

class VehicleCameraMouseOrbit : public VehicleCameraMode {
public:
    Type type() const override { return Type::MouseOrbit; }

    float distance = 8.0f;  // m from the centre, unless the view configuration says
    float minDistance = 3.0f, maxDistance = 30.0f;
    float minPitch = -20.0f, maxPitch = 80.0f;  // degrees
    float defaultPitch = 20.0f;                 // degrees, after a reset
    float dragSpeed = 5.0f;                     // degrees per unit of pointer axis
    float wheelSpeed = 10.0f;                   // m per unit of wheel axis
    float damping = 8.0f;                       // 1/s
    float obstacleRadius = 0.3f;                // m

    float yaw = 0, pitch = 20;  // degrees, where the drag has put the orbit

    void SetViewConfig(VehicleViewConfig* view) override;
    void Reset(Transform& camera, Transform* target, const Vector3& offset) override;
    void Update(Transform& camera, Transform* target, const Vector3& offset, float dt) override;

private:
    Vector3 Centre(Transform& target, const Vector3& offset) const;
    void Place(Transform& camera, Transform& target, const Vector3& offset, float yawNow, float pitchNow,
               float distanceNow);

    float currentYaw_ = 0, currentPitch_ = 20, currentDistance_ = 8;
};

}  // namespace engine
