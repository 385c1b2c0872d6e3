#pragma once
// The on-screen steering wheel: turned by dragging around its centre (up to
// ±maximumSteeringAngle degrees), it springs back when released and passes its
// angle as a steering value to the vehicle input every frame. Built by the HUD
// on the wheel layout; the centre is the middle of the graphic's rectangle on
// screen, wherever the layout puts the graphic's pivot, and the graphic turns
// about that middle.
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {
class RectTransform;
struct PointerEventData;
}  // namespace engine
class VehicleStandardInput;

class Steeringwheel : public engine::Component {
public:
    engine::Ref<engine::GameObject> UI_Element;  // the wheel graphic
    engine::Ref<engine::RectTransform> rectT;
    engine::Vector2 centerPoint;
    float maximumSteeringAngle = 200.0f;  // degrees; 0 from a scene means the default
    float wheelReleasedSpeed = 200.0f;    // degrees per second
    float wheelAngle = 0.0f;              // degrees, positive = right
    float wheelPrevAngle = 0.0f;
    engine::Ref<VehicleStandardInput> inp;
    bool wheelBeingHeld = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void PressEvent(const engine::Vector2& pointer);
    void DragEvent(const engine::Vector2& pointer);
    void ReleaseEvent(const engine::Vector2& pointer);

    // Unsigned angle between screen up and the pointer's offset from the centre.
    static float PointerAngle(const engine::Vector2& pointer, const engine::Vector2& center);

private:
    void PivotOnCentre();
    float MaxAngle() const { return maximumSteeringAngle > 0.0f ? maximumSteeringAngle : 200.0f; }
};
