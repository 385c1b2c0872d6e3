/*
 * Builds the template of the reach point on first use and hands out that same one afterwards. Make
 * prepares the meshes and materials up front; the template's callback captures them and only
 * creates objects and components, so the instances share geometry and materials. Each instance is
 * a root holding the trigger box and the bay outline, with three children: a low glow column, a
 * tall light beam and a map marker with its own tap box.
 */
#include "content/templates/RideTemplates.h"

#include "content/city/CityLayers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureFactory.h"
#include "game/taxi/CustomerDestinationTarget.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The material is shared, not copied: a colour changed on one instance would show on the others.
void Look(GameObject& go, engine::MeshPtr mesh, const std::shared_ptr<engine::Material>& material) {
    go.AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    go.AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
}

engine::TemplateRef Make() {
    const Color green = Color::Hex(0x35C46A);
    // The bay's outline on the road and a translucent column over it.
    engine::MeshBuilder bay;
    bay.SetColor(green);
    const float hl = 0.5f * RideTemplates::kBayLength, hw = 0.5f * RideTemplates::kBayWidth;
    // Each pass adds one end bar and one side bar. With a 12 by 5 m bay the end bars sit at x = -6
    // and 6 and the side bars at z = -2.5 and 2.5, so the bay's length runs along local x.
    for (float s : {-1.0f, 1.0f}) {
        bay.Box({s * hl, 0.04f, 0}, {0.5f, 0.05f, 2 * hw});
        bay.Box({0, 0.04f, s * hw}, {2 * hl, 0.05f, 0.5f});
    }
    auto bayMesh = bay.Build("ReachBay");
    auto bayMat = std::make_shared<engine::Material>("ReachBay", Color::white(), engine::Shading::Unlit);
    bayMat->castShadows = false;
    auto column = engine::MeshBuilder::MakeBox({2 * hl, 6.0f, 2 * hw}, Color{0.10f, 0.36f, 0.20f, 1.0f});
    auto columnMat =
        std::make_shared<engine::Material>("ReachBeacon", Color::white(), engine::Shading::Additive);
    columnMat->castShadows = false;
    // The column of light over the bay: a camera-facing beam drawn unfogged, so
    // it shows over the roofs from across the city, by day and by night.
    // Blended rather than added, so it keeps its green against a bright day sky.
    auto beamMat =
        std::make_shared<engine::Material>("ReachLightColumn", Color::white(), engine::Shading::Transparent);
    beamMat->mainTexture = engine::TextureFactory::Beam();
    auto marker = engine::MeshBuilder::MakeCylinder(9.0f, 0.5f, 16, green);
    auto markerMat =
        std::make_shared<engine::Material>("ReachMarker", Color::white(), engine::Shading::Unlit);

    // Captured by value: the callback outlives this function, and its copies of the shared
    // pointers keep the meshes and materials alive.
    return engine::MakeTemplate("ReachPoint", [=](GameObject& root) {
        root.SetTag("ReachPoint");
        root.SetLayer(city_layers::kIgnoreCamera);
        auto* box = root.AddComponent<engine::BoxCollider>();
        // Half of the 3 m height, so the trigger stands on the root's ground level.
        box->SetCenter({0, 1.5f, 0});
        box->SetSize({RideTemplates::kBayLength, 3.0f, RideTemplates::kBayWidth});
        box->SetIsTrigger(true);
        Look(root, bayMesh, bayMat);
        GameObject* beacon = GameObject::Create("Beacon", &root);
        beacon->SetLayer(city_layers::kIgnoreCamera);
        beacon->transform()->SetLocalPosition({0, 3.0f, 0});
        Look(*beacon, column, columnMat);
        GameObject* light = GameObject::Create("LightColumn", &root);
        light->SetLayer(city_layers::kIgnoreCamera);
        auto* beam = light->AddComponent<engine::LineRenderer>();
        // Local points keep the beam standing on the bay wherever the root is placed.
        beam->useWorldSpace = false;
        beam->SetPositions({{0, 0, 0}, {0, RideTemplates::kLightColumnHeight, 0}});
        beam->startWidth = 5.0f;
        beam->endWidth = 3.0f;
        beam->startColor = Color{0.40f, 0.95f, 0.58f, 0.9f};
        beam->endColor = Color{0.21f, 0.77f, 0.42f, 0.15f};
        beam->material = beamMat;
        // On the minimap: a tap sends the route line here again.
        GameObject* map = GameObject::Create("DestinationMarker", &root);
        map->SetLayer(city_layers::kMapMarker);
        map->transform()->SetLocalPosition({0, 70, 0});
        Look(*map, marker, markerMat);
        auto* tap = map->AddComponent<engine::BoxCollider>();
        // 18 m matches the marker's diameter, twice its 9 m radius.
        tap->SetSize({18, 1, 18});
        tap->SetIsTrigger(true);
        map->AddComponent<CustomerDestinationTarget>();
    });
}

}  // namespace

const engine::TemplateRef& RideTemplates::ReachPoint() {
    static const engine::TemplateRef t = Make();
    return t;
}

}  // namespace content
