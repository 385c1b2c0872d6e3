/*
 * Orbits a target: OnDrag, Preset and Reset only change the wanted yaw, pitch and distance, and
 * LateUpdate turns these into a camera position. Smoothing comes in stages, first the distance,
 * then each axis of the position, then a blend from the camera's present place.
 */
#include "game/camera/CameraDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

float CameraDrag::ClampAngle(float angle, float min, float max) {
    // fmod gives what repeated turns would for a finite angle, and ends for any input.
    if (!std::isfinite(angle)) angle = 0.0f;
    // 725 becomes 5 and -370 becomes -10, while exactly 360 stays as it is.
    if (angle < -360.0f || angle > 360.0f) angle = std::fmod(angle, 360.0f);
    return engine::Mathf::Clamp(angle, min, max);
}

void CameraDrag::Start() {
    Distance = engine::Mathf::Clamp(Distance, DistanceMin, DistanceMax);
    // Keeps the clamped start distance for Reset and leaves no distance to ease at first.
    startingDistance = desiredDistance = Distance;
    mouseX = 0;
    mouseY = 10;
    // The smoothing starts where the camera stands, so the first frames do not swoop.
    position = desiredPosition = transform()->position();
}

void CameraDrag::Reset() {
    Distance = desiredDistance = startingDistance;
    mouseX = 0;
    mouseY = 10;
}

// Stores the values unclamped; LateUpdate eases towards them, and the angles meet their limits at
// the next OnDrag.
void CameraDrag::Preset(float distance, float yaw, float pitch) {
    desiredDistance = distance;
    mouseX = yaw;
    mouseY = pitch;
}

void CameraDrag::OnDrag() {
    mouseX += engine::Input::GetAxis("Mouse X") * X_MouseSensitivity;
    // Subtracted, so a positive mouse movement lowers the pitch.
    mouseY -= engine::Input::GetAxis("Mouse Y") * Y_MouseSensitivity;
    mouseX = ClampAngle(mouseX, -360, 360);
    mouseY = ClampAngle(mouseY, Y_MinLimit, Y_MaxLimit);
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    // Readings within 0.02 of zero are ignored, so small wheel noise does not change the distance.
    if (wheel < -0.02f || wheel > 0.02f)
        desiredDistance =
            engine::Mathf::Clamp(Distance - wheel * MouseWheelSensitivity, DistanceMin, DistanceMax);
}

void CameraDrag::LateUpdate() {
    if (!TargetLookAt) return;
    const float dt = engine::Time::deltaTime();
    Distance = engine::Mathf::SmoothDamp(Distance, desiredDistance, velocityDistance, DistanceSmooth, dt);
    const engine::Vector3 target = TargetLookAt->position();
    // With yaw and pitch 0 the goal lies Distance behind the target on the world Z axis; the
    // rotation swings that offset around it.
    desiredPosition =
        target + engine::Quaternion::Euler(mouseY, mouseX, 0) * engine::Vector3{0, 0, -Distance};
    // Raises the goal before smoothing, so the camera glides to the water line instead of
    // snapping.
    if (keepAboveWater && desiredPosition.y < kWaterLine) desiredPosition.y = kWaterLine;
    // Each axis keeps its own velocity between frames; x and z share X_Smooth, so horizontal
    // easing is the same in both directions.
    position.x = engine::Mathf::SmoothDamp(position.x, desiredPosition.x, velX, X_Smooth, dt);
    position.y = engine::Mathf::SmoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, dt);
    position.z = engine::Mathf::SmoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, dt);
    engine::Transform* self = transform();
    const float k = engine::Mathf::Clamp01(speed);
    // A k of 1 lands on the smoothed position, 0 leaves the camera in place, and 0.25 covers a
    // quarter of the gap per frame.
    self->SetPosition(self->position() + (position - self->position()) * k);
    // Comes after the move, because the view direction depends on the new position.
    self->LookAt(target);
}
