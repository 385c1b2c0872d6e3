#pragma once
// The garage's showroom camera: orbits a target point (the stage centre),
// turns slowly by itself while nobody drags, follows pointer drags ("Mouse X"
// and "Mouse Y"), and eases in exactly 20 frames to the presets of the garage
// buttons. Lives on the showroom camera the garage page builds; it starts over
// from the main preset every time it is enabled (each time the garage shows).
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

class CameraRotate : public engine::Component {
public:
    static engine::Ref<CameraRotate> instance;

    engine::Ref<engine::Transform> targetObject;  // orbit centre; made in front of the camera when missing
    engine::Vector3 targetOffset;                 // subtracted from the camera position
    float averageDistance = 5, maxDistance = 20, minDistance = 0.6f;  // metres
    float xSpeed = 200, ySpeed = 200;  // degrees per unit of pointer axis, scaled by 0.02
    int yMinLimit = -80, yMaxLimit = 80;
    float zoomDampening = 5;
    float AutoSpeed = 0.05f;  // idle turn: xSpeed * AutoSpeed degrees per second

    float xDeg = 0, yDeg = 0;  // yaw and pitch, degrees
    float currentDistance = 0, desiredDistance = 0;
    engine::Quaternion currentRotation, desiredRotation, rotation;
    engine::Vector3 position;
    bool isDragging = false;
    bool isrimSelect = false;  // the rim view: no idle turning

    static constexpr int kPresetFrames = 20;

    void OnEnable() override;
    void LateUpdate() override;

    void OnBeginDrag() { isDragging = true; }
    void OnEndrag() { isDragging = false; }
    void SetMianPos();
    void SetPlatePaintPos();
    void SetBodyPaintPos();
    void SetRimPos();

    // Brings an angle into (-360, 360] by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

private:
    void Init();
    // Eases yaw, pitch and distance to the goal in kPresetFrames equal steps.
    engine::Routine SetPos(float x, float y, float dd);
    engine::RoutineId preset_{};
};
