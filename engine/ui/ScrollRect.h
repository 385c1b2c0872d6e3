#pragma once
// A scroll view: dragging moves `content` (a child of the viewport) inside the
// viewport, clamped to its edges, with a short glide after release. Normalised
// positions run 0 (left / bottom edge of the content in view) to 1 (right / top).
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rect
    bool horizontal = true, vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of gliding
    UiEvent<Vector2> onValueChanged;

    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void LateUpdate() override;

private:
    // Content and viewport edges in the viewport's local units, on one axis.
    bool Extents(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float t);
    void MoveBy(Vector2 localDelta);
    RectTransform* View() const;

    Vector2 velocity_;  // canvas units per second
    bool dragging_ = false;
};

}  // namespace engine
