/*
 * Pointer events on the graphic change wheelAngle, and Update turns that angle into the graphic's
 * rotation and a steering value for the input. A press records the centre and starting angle that
 * later drags measure from, so it must come first. While the wheel is not held, Update also runs
 * the angle back to zero.
 */
#include "game/vehicle/Steeringwheel.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/VehicleStandardInput.h"

using engine::Vector2;

float Steeringwheel::PointerAngle(const Vector2& pointer, const Vector2& center) {
    // Screen up is (0, 1): pixel y grows upward.
    return Vector2::Angle(Vector2::up(), pointer - center);
}

void Steeringwheel::Start() {
    engine::GameObject* graphic = UI_Element ? UI_Element.get() : gameObject();
    rectT = graphic->GetComponent<engine::RectTransform>();
    PivotOnCentre();
    auto* trigger = graphic->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = graphic->AddComponent<engine::EventTrigger>();
    // The listeners live on the graphic, which may be another object, so they hold a Ref and test
    // it before each call.
    engine::Ref<Steeringwheel> self(this);
    trigger->onPointerDown.AddListener([self](const engine::PointerEventData& e) {
        if (self) self->PressEvent(e.position);
    });
    trigger->onDrag.AddListener([self](const engine::PointerEventData& e) {
        if (self) self->DragEvent(e.position);
    });
    trigger->onPointerUp.AddListener([self](const engine::PointerEventData& e) {
        if (self) self->ReleaseEvent(e.position);
    });
}

// A layout may pin the graphic by a corner; the wheel turns about its middle,
// so the pivot moves there and the rectangle stays where the layout put it.
void Steeringwheel::PivotOnCentre() {
    engine::RectTransform* rt = rectT.get();
    if (!rt) return;
    const Vector2 size = rt->rectSize();
    const engine::Vector3 scale = rt->transform()->localScale();
    // Must be computed before the pivot changes. A pivot of (0, 0) on an unscaled 100 by 100
    // graphic gives a shift of (50, 50), which cancels the move the new pivot would cause.
    const Vector2 shift{(0.5f - rt->pivot.x) * size.x * scale.x, (0.5f - rt->pivot.y) * size.y * scale.y};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = rt->anchoredPosition + shift;
}

void Steeringwheel::PressEvent(const Vector2& pointer) {
    wheelBeingHeld = true;
    // A press of the wheel puts the on-screen controls in charge (see Input).
    engine::Input::NoteTouchControlPress();
    centerPoint = rectT ? rectT->screenRect().center() : pointer;
    wheelPrevAngle = PointerAngle(pointer, centerPoint);
}

void Steeringwheel::DragEvent(const Vector2& pointer) {
    float angle = PointerAngle(pointer, centerPoint);
    if (Vector2::Distance(pointer, centerPoint) > 20.0f) {
        // PointerAngle is unsigned, so a clockwise turn raises it right of the centre and lowers
        // it on the left. Going from 30 to 50 on the right and from 50 to 30 on the left both add
        // 20.
        if (pointer.x > centerPoint.x)
            wheelAngle += angle - wheelPrevAngle;
        else
            wheelAngle -= angle - wheelPrevAngle;
    }
    wheelAngle = engine::Mathf::Clamp(wheelAngle, -MaxAngle(), MaxAngle());
    // Updated even within 20 pixels of the centre, where movement is not counted, so leaving that
    // zone causes no jump.
    wheelPrevAngle = angle;
}

void Steeringwheel::ReleaseEvent(const Vector2& pointer) {
    // Counts the last movement before the hold ends.
    DragEvent(pointer);
    wheelBeingHeld = false;
}

void Steeringwheel::Update() {
    if (!wheelBeingHeld && !engine::Mathf::Approximately(0.0f, wheelAngle)) {
        float step = wheelReleasedSpeed * engine::Time::deltaTime();
        // A step larger than the remaining angle would overshoot and swing around zero, so it
        // lands on zero exactly: with a step of 4, an angle of 3 becomes 0.
        if (std::fabs(step) > std::fabs(wheelAngle))
            wheelAngle = 0.0f;
        else if (wheelAngle > 0.0f)
            wheelAngle -= step;
        else
            wheelAngle += step;
    }
    engine::GameObject* graphic = UI_Element ? UI_Element.get() : gameObject();
    graphic->transform()->SetLocalEulerAngles({0, 0, -wheelAngle});
    // The clamp in DragEvent keeps this within -1..1; 100 of 200 degrees steers 0.5.
    if (inp) inp->SteerInput(wheelAngle / MaxAngle());
}

void Steeringwheel::OnDisable() {
    wheelBeingHeld = false;
    wheelAngle = 0.0f;
}
