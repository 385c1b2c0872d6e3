/*
 * Lays out and draws a tree of widgets, and finds the widget under a point. BuildOverlay and
 * Raycast share one recursive Walk that starts from RootFrame and hands each object its frame and
 * clip, so hits follow the drawing order. Enabled canvases sit in a shared registry that OnEnable
 * and OnDisable maintain, and HitOrder picks the active roots from it and sorts them front to
 * back.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/detail/UiDraw.h"

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
    static auto* list = new std::vector<Canvas*>();  // never destroyed: canvases unregister late
    return *list;
}
// Grows with each enable, so HitOrder can break ties in sortingOrder.
unsigned long long g_enableSequence = 0;

// Walks the widget tree in drawing order (parents first, then children in sibling order).
template <class Visit>
void Walk(GameObject* go, const RectTransform::Frame& frame, const detail::UiClip& clip, Visit& visit) {
    visit(go, frame, clip);
    // A mask narrows the clip for its children only; its own object was already visited with the
    // clip passed in.
    detail::UiClip childClip = clip;
    if (RectMask* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
        // Any corner can be the extreme one once the frame is rotated, so all four are mapped. The
        // clip is the upright box around them, which for a rotated mask is larger than the mask
        // itself.
        Vector2 a = frame.toScreen.Apply(frame.min), b = frame.toScreen.Apply(frame.max);
        Vector2 c = frame.toScreen.Apply({frame.min.x, frame.max.y}),
                d = frame.toScreen.Apply({frame.max.x, frame.min.y});
        float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
        float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
        childClip = clip.Intersect({x0, y0, x1 - x0, y1 - y0});
    }
    const std::vector<Transform*>& children = go->transform()->children();
    bool layered = false;
    for (Transform* child : children)
        if (const RectTransform* rt = child->gameObject()->GetComponent<RectTransform>();
            rt && rt->drawLayer != 0) {
            layered = true;
            break;
        }
    auto walkChild = [&](Transform* child) {
        GameObject* c = child->gameObject();
        // Returning here drops the child's whole subtree, not just the child.
        if (!c->activeInHierarchy() || c->destroyPending()) return;
        const RectTransform* rt = c->GetComponent<RectTransform>();
        // A child without a RectTransform passes its parent's frame on unchanged.
        Walk(c, rt ? rt->ChildFrame(frame) : frame, childClip, visit);
    };
    if (!layered) {
        for (Transform* child : children) walkChild(child);
        return;
    }
    // Rare (a few screen roots): walk a copy in layer order, siblings of a layer in their order.
    std::vector<Transform*> ordered = children;
    auto layerOf = [](const Transform* t) {
        const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        return rt ? rt->drawLayer : 0;
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const Transform* a, const Transform* b) { return layerOf(a) < layerOf(b); });
    for (Transform* child : ordered) walkChild(child);
}

}  // namespace

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    enableSequence_ = ++g_enableSequence;
    auto& r = Registry();
    // A canvas listed twice would also appear twice in HitOrder.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // A nested canvas is reached by the Walk of its root, so only roots register.
    if (isRootCanvas()) RegisterOverlay();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    UnregisterOverlay();
}

// Ancestors whose Canvas component is disabled do not count, so a canvas below one can still be a
// root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Camera* Canvas::overlayCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = worldCamera.get();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

Vector2 Canvas::pixelSize() const {
    if (Camera* cam = overlayCamera(); cam && cam->targetTexture)
        return {static_cast<float>(cam->targetTexture->width()),
                static_cast<float>(cam->targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    Vector2 px = pixelSize();
    if (px.x <= 0 || px.y <= 0) return 1.0f;  // no surface yet: any scale lays out the same nothing
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1920.0f;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1080.0f;
    // The smaller ratio wins, so the whole reference area fits: 2560x1080 against 1920x1080 gives
    // min(1.33, 1) = 1.
    if (screenMatch == CanvasScreenMatch::Expand) return std::min(px.x / rw, px.y / rh);
    // Interpolate in log space so a screen twice as wide and half as tall matches 1:1 at 0.5.
    float lw = std::log2(px.x / rw), lh = std::log2(px.y / rh);
    // For 3840x540 against 1920x1080, lw is 1 and lh is -1: match 0 gives scale 2, match 1 gives
    // 0.5, and 0.5 gives 1.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * match);
}

// Widgets are laid out in canvas units, so the pixel size is divided by the scale: 2560x1440 at
// scale 2 is a 1280x720 frame. scaleFactor falls back to 1 for unusable sizes, which keeps the
// division from hitting zero.
RectTransform::Frame Canvas::RootFrame() const {
    RectTransform::Frame f;
    float s = scaleFactor();
    Vector2 px = pixelSize();
    f.toScreen = {s, 0, 0, s, 0, 0};
    f.min = {0, 0};
    f.max = {px.x / s, px.y / s};
    f.canvasScale = s;
    return f;
}

std::vector<Canvas*> Canvas::HitOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // A camera canvas whose camera is missing or inactive has no overlayCamera, so it sorts
        // among the overlays.
        bool ao = a->overlayCamera() == nullptr, bo = b->overlayCamera() == nullptr;
        if (ao != bo) return ao;  // overlays above camera canvases
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->enableSequence_ > b->enableSequence_;  // later on top among equals
    });
    return out;
}

// Each later match replaces the earlier one, so the result is the graphic drawn last at the point,
// or null when none is there.
Graphic* Canvas::Raycast(Vector2 p) const {
    Graphic* hit = nullptr;
    auto visit = [&](GameObject* go, const RectTransform::Frame& frame, const detail::UiClip& clip) {
        // This skips only the current object; Walk still goes on to its children.
        if (!clip.Contains(p)) return;
        for (const auto& comp : go->components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            // Bringing the point into the frame's own units lets a plain range test work for
            // rotated or scaled widgets too.
            Vector2 l = frame.toScreen.Inverse().Apply(p);
            if (l.x >= frame.min.x && l.x <= frame.max.x && l.y >= frame.min.y && l.y <= frame.max.y) hit = g;
        }
    };
    Walk(gameObject(), RootFrame(), detail::UiClip{}, visit);
    return hit;
}

// One context serves the whole walk, so its frame and clip must be set for each object before its
// graphics populate.
void Canvas::BuildOverlay(OverlayGeometry& out, int, int) {
    detail::UiDrawContext ctx;
    ctx.geometry = &out;
    auto visit = [&](GameObject* go, const RectTransform::Frame& frame, const detail::UiClip& clip) {
        ctx.frame = frame;
        ctx.clip = clip;
        for (const auto& comp : go->components())
            if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->isActiveAndEnabled()) g->Populate(ctx);
    };
    Walk(gameObject(), RootFrame(), detail::UiClip{}, visit);
}

}  // namespace engine
