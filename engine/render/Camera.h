#pragma once
// A view into the scene. Every enabled camera renders each frame, in order of
// `depth` (lower first), to the screen or to its target texture; a camera that
// clears only depth draws over the ones before it. Screen coordinates are
// pixels with the origin at the bottom-left; viewport coordinates run 0..1.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Part of the target a camera draws into, as fractions of its width and height.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::Hex(0xA8D8FF);
    bool orthographic = false;
    float orthographicSize = 5.0f;       // half the view height in metres
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit per GameObject layer
    TexturePtr targetTexture;  // a render target (Texture::CreateRenderTarget) or null for the screen
    ViewportRect rect;
    // With a target texture: draw every Nth frame only (the first frame always), the
    // texture keeping its last picture between; for live pictures that change slowly.
    int renderInterval = 1;

    // The enabled camera tagged "MainCamera", else the screen camera of lowest depth; null when none.
    static Camera* main();
    // Enabled cameras, lowest depth first.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // x, y in pixels (origin bottom-left), z the distance in metres in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // (x, y) in pixels, z the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the pixel.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Viewport of the camera inside its target, in pixels.
    void PixelRect(float& x, float& y, float& w, float& h) const;
};

}  // namespace engine
