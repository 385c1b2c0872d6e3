/*
 * Photographs the city once from above and lays the picture on a ground quad. Bake aims a camera
 * at the square around the play area, notes the renderer's frame count and fits the quad to the
 * same square; LateUpdate turns the camera off when that count has moved on. Shows tells the
 * caller whether another Bake is due. Camera, texture and quad are kept and reused from one bake
 * to the next.
 */
#include "content/city/MinimapBackdrop.h"

#include <algorithm>

#include "content/city/CityLayers.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"

namespace content {
namespace {

constexpr float kBakeHeight = 400.0f;  // metres: above every roof

// The square around the play area (plus a margin), centred on it.
CityRect PictureArea(const CityLayout& city) {
    const CityRect& p = city.playArea;
    // Half the longer side plus the margin: a play area of 1000 by 900 m gives 500 + 40 = 540, so
    // a picture 1080 m square.
    const float half = 0.5f * std::max(p.width(), p.depth()) + MinimapBackdrop::kMargin;
    const engine::Vector3 c = p.center();
    return {c.x - half, c.z - half, c.x + half, c.z + half};
}

}  // namespace

bool MinimapBackdrop::Shows(const CityLayout& city) const {
    // The null test on bakedCity_ matters: without it, a destroyed city would match a layout whose
    // signalsRoot is also null.
    return texture_ && bakedCity_ && bakedCity_.get() == city.signalsRoot.get();
}

void MinimapBackdrop::Bake(const CityLayout& city) {
    area_ = PictureArea(city);
    bakedCity_ = city.signalsRoot;
    if (!texture_)
        texture_ = engine::Texture::CreateRenderTarget(kTexturePixels, kTexturePixels, "MinimapBackdrop");

    engine::Camera* cam = bakeCamera_.get();
    if (!cam) {
        engine::GameObject* go = engine::GameObject::Create("MinimapBakeCamera", gameObject());
        cam = go->AddComponent<engine::Camera>();
        bakeCamera_ = cam;
    }
    // Straight down, north up, as the minimap looks: image right is +X and image up is +Z.
    cam->transform()->SetPositionAndRotation(area_.center(kBakeHeight), engine::Quaternion::Euler(90, 0, 0));
    cam->orthographic = true;
    // The orthographic size is half the visible height. The area and the texture are both square,
    // so the width fits too.
    cam->orthographicSize = 0.5f * area_.depth();
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = kBakeHeight + 50.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color::Hex(0x62A844);  // the countryside
    cam->cullingMask = city_layers::kStaticCityMask;
    cam->targetTexture = texture_;
    cam->depth = -30;  // before the minimap camera, which shows the picture
    cam->SetEnabled(true);
    const engine::RenderService* render = engine::RenderService::Current();
    // Remembered so LateUpdate can tell when a later frame has been drawn: baked at count 120, the
    // camera goes off at 121 or more. With no renderer it stays on.
    bakeFrame_ = render ? render->framesRendered() : 0;

    // The quad: the picture's texels on the ground they show, seen only by the minimap.
    engine::GameObject* quad = quad_.get();
    if (!quad) {
        quad = engine::GameObject::Create("MinimapBackdropQuad", gameObject());
        quad->SetLayer(city_layers::kMapMarker);
        auto material = std::make_shared<engine::Material>("MinimapBackdrop", engine::Color::white(),
                                                           engine::Shading::Unlit);
        material->mainTexture = texture_;
        material->castShadows = false;
        quad->AddComponent<engine::MeshFilter>();
        auto* renderer = quad->AddComponent<engine::MeshRenderer>();
        renderer->SetMaterial(material);
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        quad_ = quad;
    }
    engine::MeshBuilder b;
    const float y = 0.0f;
    // Texture corner (0, 0) goes to the lowest X and Z and (1, 1) to the highest, matching the
    // camera's view. The mesh is rebuilt on each bake because the area may differ.
    b.Quad({area_.x0, y, area_.z0}, {area_.x1, y, area_.z0}, {area_.x1, y, area_.z1}, {area_.x0, y, area_.z1},
           engine::Vector3::up(), {0, 0}, {1, 1});
    quad->GetComponent<engine::MeshFilter>()->mesh = b.Build("MinimapBackdropQuad");
}

void MinimapBackdrop::LateUpdate() {
    engine::Camera* cam = bakeCamera_.get();
    if (!cam || !cam->enabled()) return;
    const engine::RenderService* render = engine::RenderService::Current();
    if (render && render->framesRendered() > bakeFrame_) cam->SetEnabled(false);
}

}  // namespace content
