/*
 * Keeps a camera on a sphere around a target point, described by yaw, pitch and distance. Drags,
 * the idle turn and the preset routine all write the same `xDeg`, `yDeg` and `desiredDistance`;
 * LateUpdate limits them, eases towards them and places the camera. Enabling publishes the
 * instance and runs Init, which makes sure there is a target before the main preset starts. One
 * preset routine is kept at a time, its id held in `preset_`.
 */
#include "game/camera/CameraRotate.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileKeys.h"

engine::Ref<CameraRotate> CameraRotate::instance;

namespace {
// The plate view of this vehicle is framed lower and further out.
constexpr int kTallPlateVehicle = 11;
}  // namespace

float CameraRotate::ClampAngle(float angle, float min, float max) {
    // One turn is added or taken at most: 365 becomes 5, while 800 becomes 440 and is then cut to
    // `max`.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, min, max);
}

void CameraRotate::OnEnable() {
    instance = this;
    Init();
}

void CameraRotate::Init() {
    engine::Transform* self = transform();
    if (!targetObject) {
        engine::GameObject* target = engine::GameObject::Create("Cam Target");
        // Placed `averageDistance` straight ahead, so with no `targetOffset` the position worked
        // out below equals the camera's present one and the view does not jump.
        target->transform()->SetPosition(self->position() + self->forward() * averageDistance);
        targetObject = target->transform();
    }
    currentDistance = desiredDistance = averageDistance;
    position = self->position();
    rotation = currentRotation = desiredRotation = self->rotation();
    position =
        targetObject->position() - (rotation * engine::Vector3::forward() * currentDistance + targetOffset);
    SetMianPos();
}

engine::Routine CameraRotate::SetPos(float x, float y, float dd) {
    // Step sizes are fixed from the values at the start, so yaw, pitch and distance are due to
    // arrive together: pitch from 0 to 20 moves 1 degree a frame, distance from 5 to 4 moves 0.05.
    const float xStep = std::abs(x - xDeg) / kPresetFrames;
    const float yStep = std::abs(y - yDeg) / kPresetFrames;
    const float dStep = std::abs(dd - desiredDistance) / kPresetFrames;
    for (int frame = 1; frame <= kPresetFrames; ++frame) {
        co_await engine::NextFrame{};
        xDeg = engine::Mathf::MoveTowards(xDeg, x, xStep);
        yDeg = engine::Mathf::MoveTowards(yDeg, y, yStep);
        desiredDistance = engine::Mathf::MoveTowards(desiredDistance, dd, dStep);
    }
    // Twenty float steps can fall a rounding short of the goal: the last frame lands on it.
    auto land = [](float& value, float goal) {
        if (std::abs(value - goal) < 1e-3f) value = goal;
    };
    land(xDeg, x);
    land(yDeg, y);
    land(desiredDistance, dd);
}

void CameraRotate::SetMianPos() {
    // The running ease must stop first, or two routines would pull the same angles towards
    // different goals.
    if (preset_) StopRoutine(preset_);
    preset_ = StartRoutine(SetPos(-45, 20, 4));
    isrimSelect = false;
}

void CameraRotate::SetPlatePaintPos() {
    DatabaseManager* db = DatabaseManager::instance.get();
    // The manager's current vehicle comes first; the profile value stands in when there is no
    // manager.
    const int vehicle = db ? db->currentVehicle : ProfileKeys::CurrentVehicle.Get();
    engine::Debug::Log(std::to_string(vehicle));
    const bool tall = vehicle == kTallPlateVehicle;
    if (preset_) StopRoutine(preset_);
    preset_ = StartRoutine(SetPos(90, tall ? 12.0f : 18.0f, tall ? 2.7f : 2.4f));
}

void CameraRotate::SetBodyPaintPos() {
    if (preset_) StopRoutine(preset_);
    preset_ = StartRoutine(SetPos(240, 20, 3.4f));
}

void CameraRotate::SetRimPos() {
    if (preset_) StopRoutine(preset_);
    preset_ = StartRoutine(SetPos(35, 10, 3.4f));
    isrimSelect = true;
}

void CameraRotate::LateUpdate() {
    engine::Transform* self = transform();
    // The interpolation factors are per frame, as the showroom was tuned.
    const float follow = zoomDampening * 0.02f;
    if (isDragging) {
        // With the default speed, one unit of pointer axis turns the goal by 200 * 0.02 = 4
        // degrees.
        xDeg += engine::Input::GetAxis("Mouse X") * xSpeed * 0.02f;
        yDeg -= engine::Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
        xDeg = ClampAngle(xDeg, -360, 360);
        yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = engine::Quaternion::Euler(yDeg, xDeg, 0);
        currentRotation = self->rotation();
        // Blends from the transform's actual rotation, so the camera trails the goal: at the
        // default damping the factor is 0.1, a tenth of the remaining way each frame.
        rotation = engine::Quaternion::Lerp(currentRotation, desiredRotation, follow);
        self->SetRotation(rotation);
    } else if (!isrimSelect) {
        // The defaults give 200 * 0.05 = 10 degrees per second, a full turn in 36 s.
        xDeg += xSpeed * AutoSpeed * engine::Time::deltaTime();
        // Kept within a turn either way (the same view), so a later drag never jumps.
        xDeg = ClampAngle(xDeg, -360, 360);
        yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = engine::Quaternion::Euler(yDeg, xDeg, 0);
        currentRotation = self->rotation();
        rotation = engine::Quaternion::Lerp(currentRotation, desiredRotation, follow * 2.0f);
        self->SetRotation(rotation);
    }
    // Limiting the goal before easing also covers distances set by presets. From 5 towards 4 the
    // distance then runs 4.9, 4.81 and so on.
    desiredDistance = engine::Mathf::Clamp(desiredDistance, minDistance, maxDistance);
    currentDistance = engine::Mathf::Lerp(currentDistance, desiredDistance, follow);
    const engine::Vector3 target = targetObject ? targetObject->position() : engine::Vector3{};
    // Uses the eased rotation, not the desired one, so with no offset the target stays in the
    // centre of the view while the camera is still catching up.
    position = target - (rotation * engine::Vector3::forward() * currentDistance + targetOffset);
    self->SetPosition(position);
}
