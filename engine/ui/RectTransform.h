#pragma once
// Layout of an interface widget inside its parent's rect, in canvas units (the
// 1920x1080 reference pixels of the canvas): anchors as fractions of the
// parent rect, a pivot as a fraction of the own rect, the pivot's offset from
// its anchor point, and the size beyond the anchors' span. The object's
// Transform contributes localScale (x, y) and localRotation (about z) around
// the pivot. Screen results are pixels, origin bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/detail/Affine2.h"

namespace engine {

class Canvas;
class Camera;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    // Stacking among siblings: a higher layer is drawn after (over) the lower
    // ones and takes pointer hits first; siblings of one layer keep their
    // order. Lets a builder keep a screen above widgets added after it.
    int drawLayer = 0;

    // Where the widget is: a map from its local rect (pivot at the origin) to
    // screen pixels, and the rect itself in local canvas units.
    struct Frame {
        detail::Affine2 toScreen;
        Vector2 min, max;
        float canvasScale = 1;  // screen pixels per canvas unit (no transform scale)
    };
    Frame ComputeFrame() const;
    // The child's frame given this parent frame (used to lay out whole trees top-down).
    Frame ChildFrame(const Frame& parent) const;

    // Size in canvas units.
    Vector2 rectSize() const;
    // Screen corners: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector2 out[4]) const;
    ScreenRect screenRect() const;  // axis-aligned bounds of the corners
    // The pivot on screen. The camera is accepted for canvases drawn in a
    // camera's space; they are laid flat over that camera's image, so the
    // result is the same pixel either way.
    Vector2 ScreenPosition(const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(Vector2 p) const;
    // The screen point in local canvas units (pivot at the origin).
    Vector2 ScreenToLocal(Vector2 p) const;
    // The root canvas this widget is drawn on, or null.
    Canvas* canvas() const;

    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
    // Fills the parent with the given margins (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

}  // namespace engine
