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

GameObject* Part(GameObject* parent, const std::string& name, const Vector3& local, engine::MeshPtr mesh, Color c) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    AddMesh(go, std::move(mesh), c);
    return go;
}

}  // namespace

void DressBlock(GameObject* go, Color color, float bevel) {
    auto* box = go->GetComponent<engine::BoxCollider>();
    if (!box) return;
    Vector3 size = box->size();
    float b = std::min({size.x, size.y, size.z}) * bevel;
    GameObject* look = Part(go, "Look", box->center(), MeshBuilder::MakeBevelledBox(size, b), color);
    (void)look;
}

void DressCar(GameObject* car, const CarLook& look) {
    engine::Transform* t = car->transform();
    if (engine::Transform* body = t->Find("Body")) {
        GameObject* b = body->gameObject();
        if (auto* box = b->GetComponent<engine::BoxCollider>()) {
            Vector3 s = box->size(), c = box->center();
            Part(b, "BodyLook", c, MeshBuilder::MakeBevelledBox(s, 0.12f), look.body);
            // Bumpers front and back, dark.
            Part(b, "BumperFront", c + Vector3{0, -0.25f * s.y, 0.5f * s.z}, MeshBuilder::MakeBox({s.x * 1.02f, 0.18f, 0.14f}),
                 look.trim);
            Part(b, "BumperRear", c + Vector3{0, -0.25f * s.y, -0.5f * s.z}, MeshBuilder::MakeBox({s.x * 1.02f, 0.18f, 0.14f}),
                 look.trim);
            // Head and tail lamps.
            for (float x : {-0.35f, 0.35f}) {
                GameObject* head = Part(b, "HeadLampLook", c + Vector3{x * s.x, 0.1f * s.y, 0.5f * s.z + 0.02f},
                                        MeshBuilder::MakeBox({0.32f, 0.14f, 0.05f}), Color::Hex(0xFFF7D6));
                head->GetComponent<engine::MeshRenderer>()->material()->emission = Color::Hex(0x554C30);
                Part(b, "TailLampLook", c + Vector3{x * s.x, 0.1f * s.y, -0.5f * s.z - 0.02f},
                     MeshBuilder::MakeBox({0.3f, 0.12f, 0.05f}), Color::Hex(0xE5413B));
            }
        }
    }
    if (engine::Transform* cabin = t->Find("Cabin")) {
        GameObject* cb = cabin->gameObject();
        if (auto* box = cb->GetComponent<engine::BoxCollider>()) {
            Vector3 s = box->size(), c = box->center();
            Part(cb, "CabinLook", c, MeshBuilder::MakeBevelledBox(s, 0.1f), Color::Hex(0x3C5A78));
            if (look.roofSign)
                Part(cb, "RoofSign", c + Vector3{0, 0.5f * s.y + 0.12f, 0}, MeshBuilder::MakeBevelledBox({0.7f, 0.24f, 0.3f}, 0.04f),
                     Color::Hex(0xFFF2B0));
        }
    }
    for (engine::Transform* child : t->children()) {
        if (child->name().rfind("Wheel", 0) != 0) continue;
        GameObject* w = child->gameObject();
        // Wheels turn about their x axis: the tyre is a cylinder lying along X.
        GameObject* tyre = Part(w, "Tyre", {}, MeshBuilder::MakeCylinder(0.33f, 0.24f, 18), Color::Hex(0x24262A));
        tyre->transform()->SetLocalEulerAngles({0, 0, 90});
        GameObject* hub = Part(w, "Hubcap", {}, MeshBuilder::MakeCylinder(0.18f, 0.26f, 12), Color::Hex(0xC9CDD3));
        hub->transform()->SetLocalEulerAngles({0, 0, 90});
    }
}

GameObject* AddSun(bool night) {
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    sun->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3{-0.4f, -1.0f, -0.3f}.normalized()));
    engine::RenderSettings::ApplyLook(night ? engine::RenderLook::Night() : engine::RenderLook::Day(), light);
    return sun;
}

GameObject* AddCamera(GameObject* go, float fieldOfView) {
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = fieldOfView;
    return go;
}

}  // namespace content
