#include "content/templates/TaxiTemplates.h"

#include <algorithm>
#include <string>

#include "content/templates/CarLooks.h"
#include "content/templates/RimTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/VehicleBuilder.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "engine/vehicle/VehicleVisualEffects.h"
#include "game/taxi/CarPoints.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/PointsController.h"
#include "game/taxi/TargetArrow.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::VehicleDescriptor;

namespace {

struct TaxiModel {
    const char* name;
    CarKind kind;
    Vector3 body;  // width, height, length (m)
    float clearance;
    Vector3 cabin;
    float cabinOffsetZ;
    float wheelRadius, wheelBase, track;
    float mass;       // kg
    float topSpeed;   // m/s
    float steerLock;  // degrees
    float torque;     // N*m at the driven wheels
    bool frontDrive;
    CarPaint paint;
};

constexpr uint32_t kYellow = 0xFFC21A, kGreen = 0x2FA84F, kBlack = 0x1E1F22, kTrim = 0x2B2F36;

CarPaint Paint(uint32_t body, uint32_t roof, bool checkers, uint32_t stripe = kBlack, float stripeAlpha = 1) {
    CarPaint p;
    p.body = Color::Hex(body);
    p.roof = Color::Hex(roof);
    p.trim = Color::Hex(kTrim);
    p.stripe = Color::Hex(stripe, stripeAlpha);
    p.checkers = checkers;
    p.roofSign = true;
    return p;
}

// Index order is the game's vehicle index; rickshaws sit at 3, 7 and 11.
// Kept by hand as a table, one entry a line.
// clang-format off
const TaxiModel kModels[TaxiTemplates::kCount] = {
    {"TaxiHatchback", CarKind::Hatchback, {1.72f, 0.78f, 3.8f}, 0.30f, {1.5f, 0.5f, 2.0f}, -0.3f, 0.31f, 2.45f, 1.48f,
     1050, 22, 38, 1300, true, Paint(kYellow, kYellow, true)},
    {"TaxiSaloon", CarKind::Saloon, {1.8f, 0.75f, 4.4f}, 0.30f, {1.58f, 0.48f, 2.2f}, -0.2f, 0.33f, 2.7f, 1.55f, 1300,
     26, 35, 1600, false, Paint(kYellow, kYellow, false)},
    {"TaxiEstate", CarKind::Estate, {1.8f, 0.78f, 4.6f}, 0.31f, {1.58f, 0.5f, 2.9f}, -0.5f, 0.33f, 2.8f, 1.56f, 1450,
     25, 34, 1750, false, Paint(kYellow, kYellow, false, kGreen)},
    {"RickshawClassic", CarKind::Rickshaw, {}, 0, {}, 0, 0, 0, 0, 420, 14, 40, 190, false,
     Paint(kGreen, kYellow, false, kBlack, 0)},
    {"TaxiSuv", CarKind::Suv, {1.95f, 0.88f, 4.6f}, 0.42f, {1.75f, 0.58f, 2.6f}, -0.35f, 0.38f, 2.8f, 1.66f, 1900,
     24, 33, 2400, false, Paint(kYellow, kBlack, false)},
    {"TaxiVan", CarKind::Van, {1.95f, 1.0f, 4.9f}, 0.34f, {1.82f, 0.72f, 3.7f}, -0.45f, 0.35f, 3.0f, 1.66f, 2100, 20,
     34, 2500, true, Paint(kYellow, kYellow, true)},
    {"TaxiVintage", CarKind::VintageCab, {1.75f, 0.78f, 4.3f}, 0.36f, {1.45f, 0.62f, 1.9f}, -0.45f, 0.36f, 2.7f, 1.45f,
     1500, 18, 40, 1500, false, Paint(0x23252B, 0x23252B, false, kYellow)},
    {"RickshawCity", CarKind::Rickshaw, {}, 0, {}, 0, 0, 0, 0, 450, 15, 40, 215, false,
     Paint(kGreen, kYellow, false, kYellow)},
    {"TaxiSports", CarKind::Sports, {1.86f, 0.65f, 4.3f}, 0.26f, {1.5f, 0.42f, 1.8f}, -0.35f, 0.34f, 2.6f, 1.6f, 1200,
     32, 32, 2300, false, Paint(kYellow, kBlack, false)},
    {"TaxiCompact", CarKind::Hatchback, {1.6f, 0.72f, 3.5f}, 0.30f, {1.45f, 0.52f, 1.8f}, -0.25f, 0.30f, 2.3f, 1.4f,
     900, 20, 40, 1100, true, Paint(kGreen, kYellow, false, kYellow)},
    {"TaxiExecutive", CarKind::Saloon, {1.85f, 0.75f, 4.8f}, 0.30f, {1.6f, 0.48f, 2.4f}, -0.25f, 0.34f, 2.95f, 1.58f,
     1650, 28, 33, 2100, false, Paint(kYellow, kYellow, true)},
    {"RickshawCargo", CarKind::Rickshaw, {}, 0, {}, 0, 0, 0, 0, 480, 12, 38, 200, false,
     Paint(kGreen, kYellow, false, kBlack)},
};
// clang-format on

VehicleDescriptor Describe(const TaxiModel& m, int index) {
    VehicleDescriptor d;
    if (m.kind == CarKind::Rickshaw) {
        d = VehicleDescriptor::Rickshaw();
        // Each three-wheeler varies the stock layout a little.
        if (index == 7) d.bodySize.z = 2.7f, d.wheelBase = 2.1f, d.cabinSize.z = 1.6f;
        if (index == 11) d.bodySize.x = 1.4f, d.rearTrack = 1.28f, d.cabinSize.x = 1.4f;
    } else {
        d.bodySize = m.body;
        d.bodyClearance = m.clearance;
        d.cabinSize = m.cabin;
        d.cabinOffsetZ = m.cabinOffsetZ;
        d.wheelRadius = m.wheelRadius;
        d.wheelBase = m.wheelBase;
        d.frontTrack = d.rearTrack = m.track;
        d.frontDrive = m.frontDrive;
        d.settings.centerOfMass = {0.0f, m.clearance + 0.15f, 0.05f};
        // Keeps stopping distances alike across masses.
        d.settings.brakeForce *= m.mass / 1250.0f;
        d.settings.handbrakeForce *= m.mass / 1250.0f;
        d.settings.engineBraking *= m.mass / 1250.0f;
    }
    d.name = m.name;
    d.tag = "Player";
    d.settings.mass = m.mass;
    d.settings.topSpeed = m.topSpeed;
    d.settings.steeringLock = m.steerLock;
    d.settings.engineTorque = m.torque;
    return d;
}

GameObject* Point(GameObject& parent, const std::string& name, const Vector3& local) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent.layer());
    return go;
}

void AddLook(GameObject& go, const MeshBuilder& mb, const std::string& name) {
    go.AddComponent<engine::MeshFilter>()->mesh = mb.Build(name);
    go.AddComponent<engine::MeshRenderer>()->SetMaterial(
        std::make_shared<engine::Material>(name, Color::white()));
}

// One side's boarding points: where the customer stands to open the door,
// sits, and gets out, and the door itself on its hinge.
CarPoints* DoorSet(GameObject& root, const VehicleDescriptor& d, const TaxiModel& m, bool left) {
    const float side = left ? -1.0f : 1.0f;
    const bool rickshaw = m.kind == CarKind::Rickshaw;
    const Vector3 s = d.bodySize;
    const float hw = 0.5f * s.x;
    // Rear door of a car (the customer rides in the back); the rickshaw's bench.
    const float doorLen = rickshaw ? 0.8f : std::min(1.0f, 0.24f * s.z);
    const float doorZ = rickshaw ? d.bodyOffsetZ - 0.5f * s.z + 0.55f : d.cabinOffsetZ - 0.3f * d.cabinSize.z;

    GameObject* set = Point(root, left ? "CarPointsLeft" : "CarPointsRight", {});
    // On the ground beside the door: the customer stands here to open it.
    GameObject* stand = Point(*set, "DoorPosition", {side * (hw + 0.8f), 0.0f, doorZ});
    stand->SetTag("doorPos");
    auto* box = stand->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0.9f, 0});
    box->SetSize({1.0f, 1.8f, 1.2f});
    box->SetIsTrigger(true);
    // A body of its own keeps the stand's contacts with customers out of the taxi's
    // compound: the taxi's handler must see each volume once, not once per part.
    auto* standBody = stand->AddComponent<engine::Rigidbody>();
    standBody->SetIsKinematic(true);
    standBody->SetUseGravity(false);
    stand->SetActive(false);  // shown for the customer who walks to it
    // The customer's feet on the floor by the seat; a seated grown-up is shrunk a little on
    // the way in (the slide scales toward this point's scale) so the head stays under the roof.
    GameObject* seat =
        Point(*set, "SittingPosition",
              {side * (rickshaw ? 0.3f : 0.4f), d.bodyClearance + (rickshaw ? 0.1f : -0.05f), doorZ});
    seat->transform()->SetLocalScale(Vector3::one() * (rickshaw ? 0.9f : 0.8f));
    GameObject* exit = Point(*set, "ExitPosition", {side * (hw + 1.6f), 0.0f, doorZ});
    // Turned outward, so a customer leaves the seat facing the pavement.
    exit->transform()->SetLocalRotation(engine::Quaternion::Euler(0, side * 90.0f, 0));
    seat->transform()->SetLocalRotation(engine::Quaternion::identity());

    // Hinge at the door's front edge; the panel reaches back from it.
    GameObject* door =
        Point(*set, "Door", {side * (hw + 0.03f), d.bodyClearance + 0.5f * s.y, doorZ + 0.5f * doorLen});
    MeshBuilder mb;
    if (rickshaw) {
        // Open sides: a grab rail swings across the opening instead of a panel.
        mb.SetColor(Color::Hex(0x2B2F36)).Box({0, 0.25f, -0.5f * doorLen}, {0.04f, 0.04f, doorLen});
        mb.SetColor(Color::Hex(0x2B2F36)).Box({0, 0.05f, -doorLen + 0.02f}, {0.04f, 0.4f, 0.04f});
    } else {
        mb.SetColor(m.paint.body)
            .BevelledBox({0, 0.05f, -0.5f * doorLen}, {0.05f, s.y - 0.1f, doorLen - 0.04f}, 0.02f);
        mb.SetColor(Color::Hex(0x3C5A78))
            .Box({0, 0.5f * s.y + 0.5f * d.cabinSize.y - 0.03f, -0.5f * doorLen},
                 {0.04f, d.cabinSize.y * 0.8f, doorLen - 0.12f});
        mb.SetColor(Color::Hex(0xC9CDD3)).Box({side * 0.03f, 0.2f, -doorLen + 0.15f}, {0.02f, 0.04f, 0.14f});
    }
    AddLook(*door, mb, "DoorPanel");
    auto* animator = door->AddComponent<engine::Animator>();
    engine::AnimatorControllers::Door(
        *animator,
        left ? engine::AnimatorControllers::DoorSide::Left : engine::AnimatorControllers::DoorSide::Right,
        !left);
    // The handle the customer reaches for (right hand on the near door, left on the far
    // one); it swings with the door.
    Point(*door, left ? "ikRight" : "ikLeft", {side * 0.06f, 0.2f, -doorLen + 0.15f});

    auto* points = set->AddComponent<CarPoints>();
    points->DoorPosition = stand->transform();
    points->SittingPosition = seat->transform();
    points->ExitPosition = exit->transform();
    points->Door = door;
    return points;
}

void GameplayPoints(GameObject& root, const VehicleDescriptor& d, const TaxiModel& m) {
    const bool rickshaw = m.kind == CarKind::Rickshaw;
    const Vector3 s = d.bodySize;
    const float top = d.bodyClearance + s.y;
    const float height = top + std::max(d.cabinSize.y, rickshaw ? 0.65f : 0.0f);
    // Traffic keeps left, so the kerb is on the left: that door is the near one, where
    // customers mostly get in and where they sit and get out.
    CarPoints* nearSide = DoorSet(root, d, m, true);
    CarPoints* farSide = DoorSet(root, d, m, false);

    // The travelling spot volume has a body of its own, so its contacts stay
    // out of the taxi's compound and never push the car.
    GameObject* spot = Point(root, "PointsController", {});
    spot->SetLayer(TaxiTemplates::kPointsLayer);
    auto* box = spot->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 2.0f, 0});
    box->SetSize({60.0f, 4.0f, 60.0f});
    box->SetIsTrigger(true);
    auto* rb = spot->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    spot->AddComponent<PointsController>()->carTrans = root.transform();

    auto* route = Point(root, "mapPath", {})->AddComponent<DrawMapPath>();
    nearSide->PointsController = spot;
    nearSide->mapPath = route;
    farSide->PointsController = spot;
    farSide->mapPath = route;
    GameObject* navPlane = Point(root, "navPlane", {});
    navPlane->SetActive(false);
    GameObject* stopNavMesh = Point(root, "StopNavMesh", {});
    stopNavMesh->SetActive(false);

    GameObject* arrow = Point(root, "Arrow", {0, height + 1.1f, 0});
    MeshBuilder mb;
    mb.SetColor(Color::Hex(0x35C46A))
        .Extrude({{-0.2f, -0.8f},
                  {0.2f, -0.8f},
                  {0.2f, 0.1f},
                  {0.5f, 0.1f},
                  {0.0f, 0.9f},
                  {-0.5f, 0.1f},
                  {-0.2f, 0.1f}},
                 -0.12f, 0.12f);
    AddLook(*arrow, mb, "ArrowLook");
    // A soft glow of its own keeps the arrow readable under the night light.
    arrow->GetComponent<engine::MeshRenderer>()->sharedMaterial->emission = Color{0.06f, 0.30f, 0.14f};
    arrow->AddComponent<TargetArrow>();
    arrow->SetActive(false);

    if (!rickshaw) {
        const float z = d.cabinOffsetZ + 0.5f * d.cabinSize.z - 0.3f;
        MeshBuilder wheel;
        wheel.SetTransform(engine::Matrix4x4::TRS({-0.35f, top + 0.05f, z},
                                                  engine::Quaternion::Euler(-65, 0, 0), Vector3::one()));
        wheel.SetColor(Color::Hex(0x1E1F22)).Cylinder({}, 0.19f, 0.04f, 12);
        AddLook(*Point(root, "SteeringWheel", {}), wheel, "SteeringWheel");
    }

    auto* handler = root.AddComponent<PlayerTriggerHandler>();
    handler->carpoints = nearSide;
    handler->CarPoint2 = farSide;
    handler->navPlane = navPlane;
    handler->StopNavMesh = stopNavMesh;
    handler->Arrow = arrow;
    handler->ikRight = nearSide->Door ? nearSide->Door->transform()->Find("ikRight") : nullptr;
    handler->ikLeft = farSide->Door ? farSide->Door->transform()->Find("ikLeft") : nullptr;

    // Chase distances grow with the vehicle.
    if (auto* view = root.GetComponent<engine::VehicleViewConfig>()) {
        view->viewDistance = std::max(5.0f, 1.5f * s.z);
        view->viewHeight = std::max(2.2f, height + 0.8f);
        view->parkingViewDistance = view->viewDistance + 2.5f;
    }
}

// At night the taxi drives with its lights on and stays taxi yellow: the night's
// dim blue ambient would leave its paint olive, so its lit surfaces are tinted to
// read as under a neutral street light of `kStreetLight` (linear), and the roof
// sign glows.
void NightLook(GameObject& root) {
    constexpr float kStreetLight = 0.45f;
    const Color sky = engine::RenderSettings::ambientSkyColor,
                ground = engine::RenderSettings::ambientGroundColor;
    const float k = engine::RenderSettings::ambientIntensity;
    auto tint = [&](float a, float b) {
        return std::clamp(kStreetLight / std::max(1e-3f, 0.5f * (a + b) * k), 1.0f, 10.0f);
    };
    const Color streetLit(tint(sky.r, ground.r), tint(sky.g, ground.g), tint(sky.b, ground.b), 1.0f);
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::Material* m = r->material();
        if (r->gameObject()->name() == "RoofSign") {
            m->shading = engine::Shading::Unlit;
            m->emission = Color::Hex(0x40300A);
        } else if (m->shading == engine::Shading::Lit) {
            m->color = streetLit;
        }
    }
    if (auto* lights = root.GetComponent<engine::VehicleVisualEffects>()) lights->lowBeamHeadlightsOn = true;
}

std::vector<engine::TemplateRef> MakeAll() {
    std::vector<engine::TemplateRef> out;
    for (int i = 0; i < TaxiTemplates::kCount; ++i) {
        const TaxiModel& m = kModels[i];
        const VehicleDescriptor d = Describe(m, i);
        out.push_back(engine::MakeTemplate(m.name, [d, &m](GameObject& root) {
            engine::VehicleBuilder::BuildInto(root, d);
            CarLooks::Dress(root, d, m.kind, m.paint);
            CarLooks::DressLights(root);
            GameplayPoints(root, d, m);
            RimTemplates::AddFitter(root);
            if (engine::RenderSettings::night) NightLook(root);
        }));
    }
    return out;
}

}  // namespace

const std::vector<engine::TemplateRef>& TaxiTemplates::All() {
    static const std::vector<engine::TemplateRef> all = MakeAll();
    return all;
}

engine::TemplateRef TaxiTemplates::Get(int index) {
    if (index < 0 || index >= kCount) return nullptr;
    return All()[index];
}

VehicleDescriptor TaxiTemplates::Descriptor(int index) {
    index = std::clamp(index, 0, kCount - 1);
    return Describe(kModels[index], index);
}

void TaxiTemplates::DressForShow(GameObject& root, int index) {
    index = std::clamp(index, 0, kCount - 1);
    const TaxiModel& m = kModels[index];
    CarLooks::Dress(root, Describe(m, index), m.kind, m.paint);
}

CarPaint TaxiTemplates::Paint(int index) { return kModels[std::clamp(index, 0, kCount - 1)].paint; }

bool TaxiTemplates::IsRickshaw(int index) {
    return index >= 0 && index < kCount && kModels[index].kind == CarKind::Rickshaw;
}

const std::vector<int>& TaxiTemplates::RickshawIndices() {
    static const std::vector<int> list = [] {
        std::vector<int> v;
        for (int i = 0; i < kCount; ++i)
            if (IsRickshaw(i)) v.push_back(i);
        return v;
    }();
    return list;
}

}  // namespace content
