/*
 * Scrolls by shifting the content's anchoredPosition, with the edges of content and viewport
 * compared in the viewport's local units. Extents measures one axis afresh on each call, and the
 * normalised positions and MoveBy are built on it. Dragging feeds MoveBy and a smoothed velocity_,
 * which LateUpdate uses up as a glide once dragging_ is false.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

bool ScrollRect::Extents(int axis, float& cMin, float& cSize, float& vMin, float& vSize) const {
    RectTransform* view = View();
    RectTransform* c = content.get();
    // The outputs are left unset on failure, so callers must test the result before reading them.
    if (!view || !c) return false;
    RectTransform::Frame vf = view->ComputeFrame();
    RectTransform::Frame cf = c->ComputeFrame();
    // Content corners in viewport local units.
    detail::Affine2 toView = vf.toScreen.Inverse() * cf.toScreen;
    Vector2 a = toView.Apply(cf.min), b = toView.Apply(cf.max);
    // Taking the minimum and the absolute size keeps the result right when a negative scale swaps
    // the corners.
    cMin = axis == 0 ? std::min(a.x, b.x) : std::min(a.y, b.y);
    cSize = axis == 0 ? std::fabs(b.x - a.x) : std::fabs(b.y - a.y);
    vMin = axis == 0 ? vf.min.x : vf.min.y;
    vSize = axis == 0 ? vf.max.x - vf.min.x : vf.max.y - vf.min.y;
    return true;
}

float ScrollRect::Normalized(int axis) const {
    float cMin, cSize, vMin, vSize;
    // Content that fits the viewport has no scroll range and reads as 0, which also avoids
    // dividing by zero.
    if (!Extents(axis, cMin, cSize, vMin, vSize) || cSize <= vSize) return 0;
    return std::clamp((vMin - cMin) / (cSize - vSize), 0.0f, 1.0f);
}

void ScrollRect::SetNormalized(int axis, float t) {
    float cMin, cSize, vMin, vSize;
    if (!Extents(axis, cMin, cSize, vMin, vSize)) return;
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    // Inverse of Normalized: with content 300, viewport 100, vMin 0 and t = 0.25, wantMin is -50,
    // and Normalized returns 50 / 200 = 0.25. Smaller content is placed at vMin.
    float wantMin = vMin - t * std::max(0.0f, cSize - vSize);
    Vector2 d = axis == 0 ? Vector2{wantMin - cMin, 0} : Vector2{0, wantMin - cMin};
    content->anchoredPosition += d;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float t) { SetNormalized(0, t); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float t) { SetNormalized(1, t); }

void ScrollRect::MoveBy(Vector2 d) {
    if (!content) return;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float delta = axis == 0 ? d.x : d.y;
        float cMin, cSize, vMin, vSize;
        if (!Extents(axis, cMin, cSize, vMin, vSize)) return;
        // Keep the content covering the viewport: its min edge stays in [vMin - (cSize - vSize), vMin].
        float lo = vMin - std::max(0.0f, cSize - vSize), hi = vMin;
        // With content 300, viewport 100 and vMin 0, lo is -200, so a delta of -30 from cMin =
        // -190 moves only -10. Content smaller than the viewport has lo equal to hi and is held at
        // vMin.
        float target = std::clamp(cMin + delta, lo, hi);
        if (axis == 0)
            content->anchoredPosition.x += target - cMin;
        else
            content->anchoredPosition.y += target - cMin;
    }
    // Fires even when clamping left the content where it was.
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!view) return;
    // Screen delta into the viewport's local units.
    Vector2 local = view->ComputeFrame().toScreen.Inverse().ApplyVector(e.delta);
    MoveBy(local);
    float dt = Time::unscaledDeltaTime();
    // Blending half of each new sample evens out jitter: from rest, two samples of 1000 give 500,
    // then 750. The check on dt avoids dividing by zero.
    if (dt > 0) velocity_ = Vector2::Lerp(velocity_, local / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    // A glide stops below one unit per second, as the squared length is compared with 1.
    if (dragging_ || !inertia || velocity_.sqrMagnitude() < 1.0f) return;
    float dt = Time::unscaledDeltaTime();
    if (!(dt > 0)) return;
    MoveBy(velocity_ * dt);
    // Raising the rate to dt makes the decay independent of frame rate: two steps of half a second
    // keep about 0.367 each, together the same 0.135 as one full second.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
}

}  // namespace engine
