/*
 * Turns the table of rim styles into one template per row and mounts them on vehicles. All builds
 * each mesh once, on first use, and the instances share it while each gets a material of its own.
 * AddFitter hangs a scaled mounting point on each wheel visual and hands the points and the
 * template list to the fitter component. It needs a vehicle whose controller and wheel visuals
 * already exist.
 */
#include "content/templates/RimTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/VehicleInfoGameplay.h"

namespace content {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

struct RimStyle {
    const char* name;
    uint32_t colour;
    int spokes;        // 0: a solid dish
    float spokeWidth;  // metres
    bool ring;         // an outer lip around the spokes
};

// clang-format off
const RimStyle kRims[] = {
    {"RimFiveSpoke", 0xC9CDD3, 5, 0.045f, true},
    {"RimStar", 0xE8E6E0, 8, 0.025f, true},
    {"RimGoldDish", 0xD9B45A, 0, 0, true},
    {"RimBlackSport", 0x2B2F36, 10, 0.02f, true},
    {"RimSplit", 0xBFC7D5, 6, 0.03f, false},
};
// clang-format on

constexpr float kFace = 0.145f;  // outside face of the tyre, metres from the wheel's centre

// Draws the dish or lip first, then the spokes, then the hub cap; x offsets of a few millimetres
// keep the layers from lying in one plane.
engine::MeshPtr RimMesh(const RimStyle& s) {
    MeshBuilder mb;
    const Color c = Color::Hex(s.colour);
    const float r = RimTemplates::kWheelRadius;
    if (s.spokes == 0) mb.SetColor(c).Cylinder({kFace, 0, 0}, 0.62f * r, 0.02f, 18, engine::Axis::X);
    if (s.ring) mb.SetColor(c).Cylinder({kFace - 0.005f, 0, 0}, 0.66f * r, 0.012f, 20, engine::Axis::X);
    for (int i = 0; i < s.spokes; ++i) {
        // Spokes are spread evenly round the wheel's x axis: five of them stand 72 degrees apart.
        const float a = 360.0f * i / s.spokes;
        mb.SetTransform(engine::Matrix4x4::TRS({kFace + 0.004f, 0, 0}, engine::Quaternion::Euler(a, 0, 0),
                                               Vector3::one()));
        // Centred at 0.32 r and 0.6 r long, a spoke spans 0.02 r to 0.62 r: it starts under the
        // hub cap and ends inside the 0.66 r lip.
        mb.SetColor(c).Box({0, 0.32f * r, 0}, {0.015f, 0.6f * r, s.spokeWidth});
    }
    // Without this reset the hub cap would take the last spoke's turn and offset.
    mb.SetTransform(engine::Matrix4x4::identity());
    mb.SetColor(Color::Hex(0x7A7F87)).Cylinder({kFace + 0.008f, 0, 0}, 0.14f * r, 0.02f, 10, engine::Axis::X);
    return mb.Build(s.name);
}

}  // namespace

const std::vector<engine::TemplateRef>& RimTemplates::All() {
    static const std::vector<engine::TemplateRef> all = [] {
        std::vector<engine::TemplateRef> v;
        for (const RimStyle& s : kRims) {
            engine::MeshPtr mesh = RimMesh(s);
            v.push_back(engine::MakeTemplate(s.name, [mesh](engine::GameObject& root) {
                root.AddComponent<engine::MeshFilter>()->mesh = mesh;
                root.AddComponent<engine::MeshRenderer>()->SetMaterial(
                    std::make_shared<engine::Material>("Rim", Color::white()));
            }));
        }
        return v;
    }();
    return all;
}

void RimTemplates::AddFitter(engine::GameObject& vehicle) {
    auto* controller = vehicle.GetComponent<engine::VehicleController>();
    if (!controller) return;
    auto* fitter = vehicle.AddComponent<VehicleInfoGameplay>();
    fitter->rims = All();
    for (const engine::WheelSettings& wheel : controller->settings.wheels) {
        engine::Transform* visual = wheel.visual.get();
        // Such a wheel gets no mount, so the list can be shorter than the controller's wheel list.
        if (!visual) continue;
        engine::GameObject* mount = engine::GameObject::Create("RimMount", visual->gameObject());
        mount->SetLayer(vehicle.layer());
        // A 0.38 m wheel gives 0.38 / 0.33, about 1.15.
        mount->transform()->SetLocalScale(Vector3::one() * (wheel.radius / kWheelRadius));
        fitter->wheelTransforms.push_back(mount->transform());
    }
}

}  // namespace content
