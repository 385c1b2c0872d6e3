#include "content/city/MinimapCamera.h"

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace content {

MinimapCamera* MinimapCamera::Create(engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("MinimapCamera", parent);
    go->AddComponent<engine::Camera>();
    return go->AddComponent<MinimapCamera>();
}

void MinimapCamera::Awake() {
    engine::Camera* cam = camera();
    if (!cam) cam = gameObject()->AddComponent<engine::Camera>();
    if (!texture_) texture_ = engine::Texture::CreateRenderTarget(kTexturePixels, kTexturePixels, "Minimap");
    cam->orthographic = true;
    cam->orthographicSize = viewRadius;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = height + 50.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color::Hex(0x62A844);
    cam->targetTexture = texture_;
    cam->depth = -20;  // drawn before the screen cameras
    Follow();
}

engine::Camera* MinimapCamera::camera() const { return gameObject()->GetComponent<engine::Camera>(); }

void MinimapCamera::SetPlayer(engine::GameObject* player) {
    player_ = player;
    Follow();
}

engine::Image* MinimapCamera::AddToCanvas(engine::GameObject* canvas, float sizePixels) {
    if (!canvas) return nullptr;
    if (!texture_) Awake();
    // Framed square under a light rim, inset from the top-right corner.
    engine::Image* frame = engine::UiFactory::Panel(
        canvas, engine::UiRect::At(engine::UiAnchor::TopRight, {-24, -24}, {sizePixels + 12, sizePixels + 12}),
        engine::Color::Hex(0xFFFFFF, 0.95f));
    frame->gameObject()->SetName("Minimap");
    engine::GameObject* imgGo = engine::GameObject::Create("MinimapImage", frame->gameObject());
    auto* rt = imgGo->AddComponent<engine::RectTransform>();
    engine::UiRect::Fill(6).ApplyTo(*rt);
    auto* img = imgGo->AddComponent<engine::Image>();
    img->texture = texture_;
    img->raycastTarget = false;
    return img;
}

void MinimapCamera::LateUpdate() { Follow(); }

void MinimapCamera::Follow() {
    engine::Vector3 at{0, 0, 0};
    float yaw = 0;
    if (engine::GameObject* p = player_.get()) {
        at = p->transform()->position();
        if (rotateWithPlayer) yaw = p->transform()->eulerAngles().y;
    }
    transform()->SetPositionAndRotation(at + engine::Vector3{0, height, 0}, engine::Quaternion::Euler(90, yaw, 0));
    if (engine::Camera* cam = camera()) cam->orthographicSize = viewRadius;
}

}  // namespace content
