/*
 * Computes where a widget lies by walking up to the root canvas, or to the screen, and applying
 * ChildFrame at each level on the way back down. Nothing is cached, so each query repeats the walk
 * and sees the current anchors and transforms. The corner, bounds, hit and conversion queries all
 * start from ComputeFrame.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform::Frame RectTransform::ChildFrame(const Frame& parent) const {
    Vector2 pmin = parent.min, pmax = parent.max;
    Vector2 span = pmax - pmin;
    Vector2 amin{pmin.x + span.x * anchorMin.x, pmin.y + span.y * anchorMin.y};
    Vector2 amax{pmin.x + span.x * anchorMax.x, pmin.y + span.y * anchorMax.y};
    // With equal anchors the span is zero and sizeDelta is the whole size. In a parent 1920 wide,
    // anchors and pivot of 0.5 with sizeDelta 100 put the pivot at 960 and the local rect from -50
    // to 50.
    Vector2 size = (amax - amin) + sizeDelta;
    Vector2 pivotPos{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x,
                     amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y};
    const Transform* t = transform();
    Vector3 xAxis = t->localRotation() * Vector3::right(), yAxis = t->localRotation() * Vector3::up();
    Vector3 s = t->localScale();
    // Scale and rotation go only into the map, so f.min, f.max and rectSize stay unscaled.
    detail::Affine2 local{xAxis.x * s.x, xAxis.y * s.x, yAxis.x * s.y, yAxis.y * s.y, pivotPos.x, pivotPos.y};
    Frame f;
    f.toScreen = parent.toScreen * local;
    f.min = {-size.x * pivot.x, -size.y * pivot.y};
    f.max = {size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
    f.canvasScale = parent.canvasScale;
    return f;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    Canvas* own = GetComponent<Canvas>();
    // A root canvas supplies its own frame, and its anchors are not consulted. A nested canvas is
    // laid out like any other widget.
    if (own && own->isRootCanvas()) return own->RootFrame();
    const Transform* p = transform()->parent();
    // Only the direct parent counts: if it has no RectTransform, layout starts from the screen
    // even when a higher ancestor has one.
    const RectTransform* parent = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (parent) return ChildFrame(parent->ComputeFrame());
    // Not under a canvas: laid out against the screen at one pixel per unit.
    Frame screen;
    screen.min = {0, 0};
    screen.max = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return ChildFrame(screen);
}

Vector2 RectTransform::rectSize() const {
    Frame f = ComputeFrame();
    return f.max - f.min;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Frame f = ComputeFrame();
    out[0] = f.toScreen.Apply({f.min.x, f.min.y});
    out[1] = f.toScreen.Apply({f.min.x, f.max.y});
    out[2] = f.toScreen.Apply({f.max.x, f.max.y});
    out[3] = f.toScreen.Apply({f.max.x, f.min.y});
}

ScreenRect RectTransform::screenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    // Bounds grow with rotation: a 100 by 100 square turned by 45 degrees gives about 141 by 141.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenPosition(const Camera*) const { return ComputeFrame().toScreen.Apply({0, 0}); }

Vector2 RectTransform::ScreenToLocal(Vector2 p) const { return ComputeFrame().toScreen.Inverse().Apply(p); }

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Frame f = ComputeFrame();
    // Testing in local space follows a rotated widget exactly, where screenRect would also accept
    // its empty corners. Edges count as inside.
    Vector2 l = f.toScreen.Inverse().Apply(p);
    return l.x >= f.min.x && l.x <= f.max.x && l.y >= f.min.y && l.y <= f.max.y;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Continues to the top rather than stopping at the first match, so the outermost canvas wins.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of left 10 and right 30 in a parent 1920 wide shift the centre by -10 to 950 and cut
    // the width to 1880, giving edges at 10 and 1890.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
}

}  // namespace engine
