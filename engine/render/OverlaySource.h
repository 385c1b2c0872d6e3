#pragma once
// Something drawn flat over a camera's image or over the whole screen: the
// interface canvases. The renderer asks every registered source for its
// geometry once per frame, after the scene, lowest sort order first; sources
// with a camera are drawn right after that camera, the others over everything.
#include "engine/render/OverlayGeometry.h"

namespace engine {

class Camera;

class OverlaySource {
public:
    virtual ~OverlaySource();
    // Larger draws later (on top).
    virtual int overlaySortOrder() const = 0;
    // The camera the overlay belongs to, or null for a screen overlay.
    virtual Camera* overlayCamera() const = 0;
    // Fills `out` for a target of pixelWidth x pixelHeight.
    virtual void BuildOverlay(OverlayGeometry& out, int pixelWidth, int pixelHeight) = 0;

protected:
    void RegisterOverlay();
    void UnregisterOverlay();
};

}  // namespace engine
