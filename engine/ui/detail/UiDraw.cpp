/*
 * Turns convex polygons in a widget's local units into screen-space triangles. AddRect builds a
 * quad and passes it to AddPolygon, which transforms the corners, cuts them against the clip
 * rectangle and emits the rest as a triangle fan. Cutting comes after the transform because the
 * clip is held in screen pixels, so a rotated widget can end up with more corners than it started
 * with.
 */
#include "engine/ui/detail/UiDraw.h"

#include <algorithm>

namespace engine::detail {
namespace {

struct ClipVertex {
    Vector2 p, uv;
};

// Sutherland-Hodgman against one axis-aligned edge: keep where sign * (coord - limit) >= 0.
void ClipEdge(std::vector<ClipVertex>& poly, int axis, float limit, float sign) {
    std::vector<ClipVertex> out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % n];
        float da = sign * ((axis == 0 ? a.p.x : a.p.y) - limit);
        float db = sign * ((axis == 0 ? b.p.x : b.p.y) - limit);
        if (da >= 0) out.push_back(a);
        // An edge that crosses the limit gains a point: with da = 2 and db = -6, t is 0.25, a
        // quarter of the way from a to b for position and uv alike. One side is >= 0 and the other
        // < 0, so the divisor is not zero.
        if ((da >= 0) != (db >= 0)) {
            float t = da / (da - db);
            out.push_back({a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    poly.swap(out);
}

}  // namespace

UiClip UiClip::Intersect(const ScreenRect& r) const {
    UiClip c;
    c.active = true;
    c.x0 = r.x, c.y0 = r.y, c.x1 = r.x + r.width, c.y1 = r.y + r.height;
    // Masks that do not overlap leave x1 <= x0 or y1 <= y0, which AddPolygon takes as nothing to
    // draw.
    if (active) {
        c.x0 = std::max(c.x0, x0), c.y0 = std::max(c.y0, y0);
        c.x1 = std::min(c.x1, x1), c.y1 = std::min(c.y1, y1);
    }
    return c;
}

void AddPolygon(UiDrawContext& ctx, const Vector2* local, const Vector2* uv, int count, uint32_t color,
                const Texture* texture) {
    // Alpha is the top byte of the colour, so 0x00FFFFFF is skipped.
    if (count < 3 || (color >> 24) == 0) return;
    std::vector<ClipVertex> poly(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) poly[i] = {ctx.frame.toScreen.Apply(local[i]), uv[i]};
    if (ctx.clip.active) {
        if (ctx.clip.x1 <= ctx.clip.x0 || ctx.clip.y1 <= ctx.clip.y0) return;
        ClipEdge(poly, 0, ctx.clip.x0, 1);
        if (poly.size() >= 3) ClipEdge(poly, 0, ctx.clip.x1, -1);
        if (poly.size() >= 3) ClipEdge(poly, 1, ctx.clip.y0, 1);
        if (poly.size() >= 3) ClipEdge(poly, 1, ctx.clip.y1, -1);
        if (poly.size() < 3) return;
    }
    OverlayGeometry& g = *ctx.geometry;
    g.SetTexture(texture);
    uint32_t first = g.AddVertex(poly[0].p, poly[0].uv, color);
    uint32_t prev = g.AddVertex(poly[1].p, poly[1].uv, color);
    // Four corners give triangles 0-1-2 and 0-2-3; sharing vertex 0 covers the shape only when it
    // is convex.
    for (size_t i = 2; i < poly.size(); ++i) {
        uint32_t cur = g.AddVertex(poly[i].p, poly[i].uv, color);
        g.AddTriangle(first, prev, cur);
        prev = cur;
    }
}

void AddRect(UiDrawContext& ctx, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, uint32_t color,
             const Texture* texture) {
    if (max.x <= min.x || max.y <= min.y) return;
    Vector2 p[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    AddPolygon(ctx, p, uv, 4, color, texture);
}

}  // namespace engine::detail
