#pragma once
// A second showroom camera: orbits a look-at target with smoothed distance and
// position, turned by drags on a drag area and zoomed by the wheel, with
// presets for the tuning views (hood, roof, body, windows, rims, stance,
// lights, vinyls). Without a target it does nothing. A scene uses it instead
// of CameraRotate where the views should glide rather than step.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

class CameraDrag : public engine::Component {
public:
    engine::Ref<engine::Transform> TargetLookAt;

    float Distance = 25, DistanceMin = 10, DistanceMax = 50;  // metres
    float startingDistance = 0, desiredDistance = 0, velocityDistance = 0;
    float mouseX = 0, mouseY = 0;  // yaw and pitch, degrees
    float X_MouseSensitivity = 5, Y_MouseSensitivity = 5, MouseWheelSensitivity = 5;
    float Y_MinLimit = -40, Y_MaxLimit = 80;
    // Seconds to reach the goal (critically damped); x and z share X_Smooth.
    float DistanceSmooth = 0.05f, X_Smooth = 0.05f, Y_Smooth = 0.1f;
    float velX = 0, velY = 0, velZ = 0;
    engine::Vector3 desiredPosition, position;
    float speed = 0.2f;  // fraction of the remaining way the camera moves each frame
    bool keepAboveWater = true;

    static constexpr float kWaterLine = 0.4f;  // metres: the lowest camera height

    void Start() override;
    void LateUpdate() override;

    void OnDrag();
    void Reset();
    void SetMianPos() { Reset(); }
    void SetHoodPos() { Preset(4.6f, 340, 10); }
    void SetRoofPos() { Preset(4, 20, 35); }
    void SetBodyPos() { Preset(5, 35, 15); }
    void SetWindowPos() { Preset(4, 10, 20); }
    void SetRimPos() { Preset(4, 30, -15); }
    void SetTuningStancePos() { Preset(4, 260, 12); }
    void SetLEDPos() { Preset(5, 15, 15); }
    void SetVinylsPos() { Preset(5, 10, 15); }

    // Into [-360, 360] (a finite angle keeps its value modulo a turn; not-a-number
    // and infinities give 0), then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

private:
    // The tuning views are framed closer than the wheel may zoom: not clamped.
    void Preset(float distance, float yaw, float pitch);
};
