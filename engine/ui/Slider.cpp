/*
 * Turns presses, drags and direct calls into one stored value and shows it by moving the fill and
 * handle anchors. A pointer position becomes a 0..1 fraction and goes through SetNormalizedValue
 * to Set, where each change is clamped, stored, drawn and then announced. LateUpdate redraws as
 * well, so edits to the limits or to the assigned rects show without a value change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) v = minValue;
    // Sorting the limits lets a reversed range work, since std::clamp needs lo <= hi: with
    // minValue 10 and maxValue 0, a value of 7.5 is kept and normalises to 0.25.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(Vector2 screen) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    RectTransform::Frame f = rt->ComputeFrame();
    Vector2 local = f.toScreen.Inverse().Apply(screen);
    float t = vertical ? (local.y - f.min.y) / std::max(f.max.y - f.min.y, 1e-3f)
                       : (local.x - f.min.x) / std::max(f.max.x - f.min.x, 1e-3f);
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = vertical ? Vector2{1, t} : Vector2{t, 1};
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = vertical ? Vector2{0, t} : Vector2{t, 0};
        handle->anchorMax = vertical ? Vector2{1, t} : Vector2{t, 1};
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

}  // namespace engine
