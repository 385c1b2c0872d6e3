/*
 * Copies the pose of a chosen point to the camera without easing. OnEnable and Reset go through
 * Update, whose offset and frame time are unused.
 */
#include "engine/vehicle/VehicleCameraAttachTo.h"

#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleViewConfig.h"

namespace engine {

Transform* VehicleCameraAttachTo::Point(Transform* target) const {
    // The first one set wins: attachPoint, the driver view, then the target. If all are null,
    // Update leaves the camera alone.
    if (attachPoint) return attachPoint.get();
    if (VehicleViewConfig* view = viewConfig(); view && view->driverView) return view->driverView.get();
    return target;
}

void VehicleCameraAttachTo::OnEnable(Transform& camera, Transform* target, const Vector3& offset) {
    Reset(camera, target, offset);
}

void VehicleCameraAttachTo::Reset(Transform& camera, Transform* target, const Vector3& offset) {
    Update(camera, target, offset, 0);
}

void VehicleCameraAttachTo::Update(Transform& camera, Transform* target, const Vector3&, float) {
    if (Transform* p = Point(target)) camera.SetPositionAndRotation(p->position(), p->rotation());
}

}  // namespace engine
