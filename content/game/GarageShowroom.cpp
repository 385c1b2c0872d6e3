#include "content/game/GarageShowroom.h"

#include <cmath>
#include <string>

#include "content/game/ShowroomLook.h"
#include "content/game/ShowroomSettle.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraRotate.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Shading;
using engine::Vector3;

namespace {

constexpr float kStageRadius = 3.3f;
constexpr float kRoomRadius = 17.0f, kRoomHeight = 11.0f;
constexpr float kFacingYaw = 165.0f;  // degrees: the vehicles' heading on the stage

GameObject* Part(GameObject* parent, const std::string& name, const MeshBuilder& mb, Shading shading,
                 Color emission = Color::black()) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->mesh = mb.Build(name);
    auto material = std::make_shared<engine::Material>(name, Color::white(), shading);
    material->emission = emission;
    material->doubleSided = shading == Shading::Unlit;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMaterial(material);
    return go;
}

// An open band of the round wall from `y0` to `y1`, facing the room (no caps,
// which would close the room over the stage).
void WallBand(MeshBuilder& mb, float y0, float y1, Color color) {
    constexpr int kSides = 48;
    mb.SetColor(color);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2.0f * engine::Mathf::PI * i / kSides,
                    a1 = 2.0f * engine::Mathf::PI * (i + 1) / kSides;
        const Vector3 p0{std::sin(a0) * kRoomRadius, 0, std::cos(a0) * kRoomRadius};
        const Vector3 p1{std::sin(a1) * kRoomRadius, 0, std::cos(a1) * kRoomRadius};
        const Vector3 inward = (p0 + p1) * -0.5f;
        mb.Quad(p0 + Vector3{0, y0, 0}, p1 + Vector3{0, y0, 0}, p1 + Vector3{0, y1, 0},
                p0 + Vector3{0, y1, 0}, inward);
    }
}

// The room: a pavement floor with painted rings and a round wall in two of the
// city's pastels, so the camera sees a backdrop whichever way it turns.
void Room(GameObject* root) {
    MeshBuilder floor;
    floor.SetColor(Color::Hex(0xB9B4AA)).Cylinder({0, -0.01f, 0}, kRoomRadius, 0.02f, 48);
    floor.SetColor(Color::Hex(0xA9A498)).Cylinder({0, 0.002f, 0}, kStageRadius + 1.2f, 0.01f, 48);
    floor.SetColor(Color::Hex(0xB9B4AA)).Cylinder({0, 0.004f, 0}, kStageRadius + 1.05f, 0.01f, 48);
    Part(root, "Floor", floor, Shading::Lit);

    MeshBuilder wall;
    WallBand(wall, 0.0f, 1.2f, Color::Hex(0xBFC7D5));
    WallBand(wall, 1.2f, 1.32f, Color::Hex(0xE8D3B9));
    WallBand(wall, 1.32f, kRoomHeight, Color::Hex(0xC9D6E3));
    Part(root, "Backdrop", wall, Shading::Unlit);
}

// The turntable: a dark stage with a taxi-yellow rim and a ring of small lamps.
void Stage(GameObject* root) {
    MeshBuilder stage;
    stage.SetColor(Color::Hex(0xFFC21A)).Cylinder({0, 0.11f, 0}, kStageRadius + 0.12f, 0.22f, 64);
    stage.SetColor(Color::Hex(0x3A3D42))
        .Cylinder({0, 0.5f * GarageShowroom::kStageTop, 0}, kStageRadius, GarageShowroom::kStageTop, 64);
    stage.SetColor(Color::Hex(0x4A4E55))
        .Cylinder({0, GarageShowroom::kStageTop + 0.002f, 0}, kStageRadius - 0.35f, 0.004f, 64);
    Part(root, "Stage", stage, Shading::Lit);

    MeshBuilder lamps;
    constexpr int kLamps = 32;
    for (int i = 0; i < kLamps; ++i) {
        const float a = 2.0f * engine::Mathf::PI * i / kLamps;
        lamps.SetColor(Color::Hex(0xFFF4C2))
            .Sphere({std::sin(a) * (kStageRadius + 0.13f), 0.16f, std::cos(a) * (kStageRadius + 0.13f)},
                    0.045f, 8);
    }
    Part(root, "StageLights", lamps, Shading::Unlit);
}

// Light strips along the wall: warm glowing panels just above the horizon of the
// main view, so they frame the room without standing behind a vehicle.
void WallLights(GameObject* root) {
    MeshBuilder strips;
    constexpr int kStrips = 12;
    for (int i = 0; i < kStrips; ++i) {
        const float yaw = 360.0f * (i + 0.5f) / kStrips;
        const float a = yaw * engine::Mathf::Deg2Rad;
        const Vector3 at = Vector3{std::sin(a), 0, std::cos(a)} * (kRoomRadius - 0.05f) + Vector3{0, 3.4f, 0};
        strips.SetTransform(engine::Matrix4x4::TRS(at, engine::Quaternion::Euler(0, yaw, 0), Vector3::one()));
        strips.SetColor(Color::Hex(0xFFF4E0)).Box({}, {3.2f, 0.35f, 0.06f});
    }
    Part(root, "WallLights", strips, Shading::Unlit);
}

// A display object: its soft shadow (child 0) and the model (child 1), on the stage.
GameObject* Display(GameObject* stage, int index) {
    GameObject* display = GameObject::Create("Display" + std::to_string(index), stage);
    display->transform()->SetLocalPosition({0, GarageShowroom::kStageTop, 0});
    const engine::VehicleDescriptor d = TaxiTemplates::Descriptor(index);
    MeshBuilder shadow;
    shadow.SetColor(Color::Hex(0x000000, 0.35f)).Cylinder({0, 0.006f, 0}, 1.0f, 0.004f, 32);
    GameObject* blob = Part(display, "Shadow", shadow, Shading::Transparent);
    blob->transform()->SetLocalScale({0.5f * d.bodySize.x + 0.25f, 1, 0.5f * d.bodySize.z + 0.3f});
    blob->GetComponent<engine::MeshRenderer>()->castShadows = false;

    GameObject* model = GameObject::Create("Model", display);
    TaxiTemplates::DressForShow(*model, index);
    model->AddComponent<ShowroomSettle>();
    display->SetActive(false);
    return display;
}

}  // namespace

GarageShowroom BuildGarageShowroom() {
    GarageShowroom out;
    GameObject* root = GameObject::Create("GarageShowroom");
    root->SetActive(false);
    out.root = root;

    // The showroom's sun: high front-left and warm, as art.md's day, a little softer.
    GameObject* sunObj = GameObject::Create("ShowroomSun", root);
    sunObj->transform()->SetRotation(
        engine::Quaternion::LookRotation(Vector3{-0.4f, -1.0f, -0.3f}.normalized()));
    auto* sun = sunObj->AddComponent<engine::Light>();
    auto* look = root->AddComponent<ShowroomLook>();
    look->sun = sun;
    look->look = engine::RenderLook::Day();
    look->look.sunIntensity = 0.7f;
    look->look.ambientIntensity = 0.7f;
    look->look.fog = false;

    Room(root);
    Stage(root);
    WallLights(root);
    // Turned so the main view (the camera's yaw -45) meets a vehicle at its front corner.
    GameObject* stage = GameObject::Create("Turntable", root);
    stage->transform()->SetLocalRotation(engine::Quaternion::Euler(0, kFacingYaw, 0));
    for (int i = 0; i < TaxiTemplates::kCount; ++i) out.displays.emplace_back(Display(stage, i));

    // The camera orbits a point a little above the stage centre, low on a car, so the
    // vehicle stands clear of the buttons along the bottom of the page.
    GameObject* target = GameObject::Create("Cam Target", root);
    target->transform()->SetLocalPosition({0, GarageShowroom::kStageTop + 0.45f, 0});
    GameObject* camObj = GameObject::Create("GarageCamera", root);
    camObj->transform()->SetPosition({0, 2.0f, -5.0f});
    camObj->transform()->LookAt(target->transform()->position());
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 70.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 80.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Hex(0xC9D6E3);
    auto* orbit = camObj->AddComponent<CameraRotate>();
    orbit->targetObject = target->transform();
    out.camera = orbit;
    return out;
}

}  // namespace content
