/*
 * Gives objects built without looks something to draw, and sets up the sun and a camera. A block's
 * size comes from its box collider, and its mesh goes on a child object, so the look can be offset
 * without moving the block itself.
 */
#include "content/visuals/Visuals.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;

void AddMesh(GameObject* go, engine::MeshPtr mesh, Color color) {
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetColor(color);
}

namespace {

GameObject* Part(GameObject* parent, const std::string& name, const Vector3& local, engine::MeshPtr mesh,
                 Color c) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    AddMesh(go, std::move(mesh), c);
    return go;
}

}  // namespace

void DressBlock(GameObject* go, Color color, float bevel) {
    auto* box = go->GetComponent<engine::BoxCollider>();
    // Without a box collider there is no size to copy, so the object stays undressed.
    if (!box) return;
    Vector3 size = box->size();
    // The bevel is a fraction of the shortest side, which keeps it in scale on thin blocks: 30 x
    // 0.15 x 0.5 m at 0.02 gives 0.003 m.
    float b = std::min({size.x, size.y, size.z}) * bevel;
    GameObject* look = Part(go, "Look", box->center(), MeshBuilder::MakeBevelledBox(size, b), color);
    (void)look;
}

GameObject* AddSun(bool night) {
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    // The sun's forward axis points mostly down, leaning toward -X and -Z.
    sun->transform()->SetRotation(
        engine::Quaternion::LookRotation(Vector3{-0.4f, -1.0f, -0.3f}.normalized()));
    engine::RenderSettings::ApplyLook(night ? engine::RenderLook::Night() : engine::RenderLook::Day(), light);
    return sun;
}

GameObject* AddCamera(GameObject* go, float fieldOfView) {
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = fieldOfView;
    return go;
}

}  // namespace content
