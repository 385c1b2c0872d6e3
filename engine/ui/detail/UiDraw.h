#pragma once
// Geometry helpers for Graphics: convex polygons in a widget's local canvas
// units go through the widget's frame to screen pixels, clipped against the
// masks above them, into the canvas's OverlayGeometry.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/OverlayGeometry.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

struct UiClip {
    bool active = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels
    UiClip Intersect(const ScreenRect& r) const;
    bool Contains(Vector2 p) const { return !active || (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1); }
};

struct UiDrawContext {
    OverlayGeometry* geometry = nullptr;
    RectTransform::Frame frame;
    UiClip clip;
};

// A convex polygon (local units) with texture coordinates.
void AddPolygon(UiDrawContext& ctx, const Vector2* local, const Vector2* uv, int count, uint32_t color,
                const Texture* texture);
void AddRect(UiDrawContext& ctx, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, uint32_t color,
             const Texture* texture);

}  // namespace engine::detail
