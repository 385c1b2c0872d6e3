/*
 * Turns a camera that stays in place towards the aim point: Reset at once, Update by easing.
 */
#include "engine/vehicle/VehicleCameraLookAt.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace engine {

void VehicleCameraLookAt::Reset(Transform& camera, Transform* target, const Vector3& offset) {
    if (!target) return;
    const Vector3 look = target->position() + offset - camera.position();
    if (look.sqrMagnitude() > 1e-8f) camera.SetRotation(Quaternion::LookRotation(look));
}

void VehicleCameraLookAt::Update(Transform& camera, Transform* target, const Vector3& offset, float dt) {
    if (!target) return;
    const Vector3 look = target->position() + offset - camera.position();
    // Within 0.1 mm of the aim point there is no usable direction, so the rotation is kept.
    if (look.sqrMagnitude() <= 1e-8f) return;
    // The exponential makes easing independent of frame rate: sharpness 10 and dt 0.1 close 63% of
    // the angle.
    camera.SetRotation(Quaternion::Slerp(camera.rotation(), Quaternion::LookRotation(look),
                                         1.0f - std::exp(-rotationSharpness * dt)));
}

}  // namespace engine
