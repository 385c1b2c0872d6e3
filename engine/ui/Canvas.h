#pragma once
// The root of an interface tree. Every Graphic below it is drawn each frame,
// parents before children, over the whole screen (ScreenSpaceOverlay) or over
// one camera's image (ScreenSpaceCamera with worldCamera). Canvases draw and
// take pointer hits in sortingOrder (higher on top; overlays above camera
// canvases). Layout uses a 1920x1080 reference scaled to the screen. By
// default the whole reference fits on any screen shape (Expand): a screen
// wider than 16:9 scales by its height and a narrower one by its width, so
// the canvas is at least 1920x1080 units, widgets anchored to an edge keep to
// it and nothing laid out for the reference leaves the screen; 1280x720
// scales by 2/3. MatchWidthOrHeight blends the two ratios instead.
// A Canvas below another canvas is laid out and drawn as part of its root.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/render/OverlaySource.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize treats a screen of another shape than the reference.
enum class CanvasScreenMatch {
    Expand,             // the smaller of the width and height ratios: the reference fits whole
    MatchWidthOrHeight  // the ratios blended by matchWidthOrHeight
};

class Canvas : public Component, public OverlaySource {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // for ScreenSpaceCamera; without one the canvas is drawn as an overlay
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    CanvasScreenMatch screenMatch = CanvasScreenMatch::Expand;
    float matchWidthOrHeight = 0.5f;   // MatchWidthOrHeight: 0 follows the width, 1 the height
    float constantScaleFactor = 1.0f;  // ConstantPixelSize

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The pixel size the canvas covers (the screen, or its camera's target).
    Vector2 pixelSize() const;
    bool isRootCanvas() const;
    RectTransform::Frame RootFrame() const;

    // Enabled root canvases, topmost first (the order pointer hits are tested in).
    static std::vector<Canvas*> HitOrder();
    // The topmost raycast-target Graphic under the screen point, or null.
    Graphic* Raycast(Vector2 screenPoint) const;

    // OverlaySource
    int overlaySortOrder() const override { return sortingOrder; }
    Camera* overlayCamera() const override;
    void BuildOverlay(OverlayGeometry& out, int pixelWidth, int pixelHeight) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long long enableSequence_ = 0;
};

}  // namespace engine
