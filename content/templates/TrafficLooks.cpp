/*
 * Makes the templates the traffic manager spawns: cars from a table, bikes with riders, and
 * pedestrians. Each set is built once, on first use, and kept in a static list;
 * UseTemplatesForTraffic hands the three lists over. Descriptors, paints and person meshes are
 * prepared before a template is made and captured by value, while its callback adds the objects,
 * colliders and behaviour components to each new root. The roots carry a tag for their kind, a
 * kinematic body and a DestroyGameObject flagged as vehicle or human.
 */
#include "content/templates/TrafficLooks.h"

#include <string>

#include "content/templates/CarLooks.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/PersonLooks.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/traffic/BikeComponents.h"
#include "engine/traffic/Biker.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficBike.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficVehicle.h"
#include "engine/traffic/WheelsRotation.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::VehicleDescriptor;

namespace {

// One row of the car table. Sizes are in metres, with x as width, y as height and z as length; Car
// copies them into a vehicle descriptor, so a row holds looks and layout but no handling.
struct TrafficCar {
    const char* name;
    CarKind kind;
    Vector3 body;
    float clearance;
    Vector3 cabin;
    float cabinOffsetZ;
    float wheelRadius, wheelBase, track;
    uint32_t paint, roof;
};

// Private cars in the muted-but-bright city palette; never taxi yellow.
// Kept by hand as a table, one entry a line.
// clang-format off
const TrafficCar kCars[] = {
    {"TrafficHatchRed", CarKind::Hatchback, {1.72f, 0.78f, 3.8f}, 0.3f, {1.5f, 0.5f, 2.0f}, -0.3f, 0.31f, 2.45f, 1.48f, 0xC8352E, 0xC8352E},
    {"TrafficSaloonBlue", CarKind::Saloon, {1.8f, 0.75f, 4.4f}, 0.3f, {1.58f, 0.48f, 2.2f}, -0.2f, 0.33f, 2.7f, 1.55f, 0x2F5FA8, 0x2F5FA8},
    {"TrafficEstateWhite", CarKind::Estate, {1.8f, 0.78f, 4.6f}, 0.31f, {1.58f, 0.5f, 2.9f}, -0.5f, 0.33f, 2.8f, 1.56f, 0xE8E6E0, 0xE8E6E0},
    {"TrafficSuvGrey", CarKind::Suv, {1.95f, 0.88f, 4.6f}, 0.42f, {1.75f, 0.58f, 2.6f}, -0.35f, 0.38f, 2.8f, 1.66f, 0x6E7378, 0x2B2F36},
    {"TrafficVanOrange", CarKind::Van, {1.95f, 1.0f, 4.9f}, 0.34f, {1.82f, 0.72f, 3.7f}, -0.45f, 0.35f, 3.0f, 1.66f, 0xE07B28, 0xE8E6E0},
    {"TrafficSportsGreen", CarKind::Sports, {1.86f, 0.65f, 4.3f}, 0.26f, {1.5f, 0.42f, 1.8f}, -0.35f, 0.34f, 2.6f, 1.6f, 0x3E8A4F, 0x1E1F22},
    {"TrafficCompactTeal", CarKind::Hatchback, {1.6f, 0.72f, 3.5f}, 0.3f, {1.45f, 0.52f, 1.8f}, -0.25f, 0.3f, 2.3f, 1.4f, 0x2A9D9A, 0xE8E6E0},
    {"TrafficVintageMaroon", CarKind::VintageCab, {1.75f, 0.78f, 4.3f}, 0.36f, {1.45f, 0.62f, 1.9f}, -0.45f, 0.36f, 2.7f, 1.45f, 0x7A2F3B, 0x7A2F3B},
};
// clang-format on

GameObject* Part(GameObject& parent, const char* name, const MeshBuilder& mb, const Vector3& at) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform()->SetLocalPosition(at);
    // The mesh is built on each call, so a part made inside a template callback costs one mesh per
    // instance.
    go->AddComponent<engine::MeshFilter>()->mesh = mb.Build(name);
    go->AddComponent<engine::MeshRenderer>()->SetMaterial(
        std::make_shared<engine::Material>(name, Color::white()));
    return go;
}

// Kinematic, so forces and gravity do not move the body; its mass starts to count once something
// makes it dynamic.
void KinematicBody(GameObject& go, float mass) {
    auto* body = go.AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetIsKinematic(true);
}

engine::TemplateRef Car(const TrafficCar& c) {
    VehicleDescriptor d;
    d.bodySize = c.body;
    d.bodyClearance = c.clearance;
    d.cabinSize = c.cabin;
    d.cabinOffsetZ = c.cabinOffsetZ;
    d.wheelRadius = c.wheelRadius;
    d.wheelBase = c.wheelBase;
    d.frontTrack = d.rearTrack = c.track;
    CarPaint paint;
    paint.body = Color::Hex(c.paint);
    paint.roof = Color::Hex(c.roof);
    // Zero alpha: the stripe colour is fully transparent.
    paint.stripe = Color::Hex(0, 0);
    const CarKind kind = c.kind;
    return engine::MakeTemplate(c.name, [d, kind, paint](GameObject& root) {
        root.SetTag("Vehicle");
        auto* spin = root.AddComponent<engine::WheelsRotation>();
        // Dress builds the visible car and returns its wheel transforms, which the spin component
        // needs to turn them.
        for (engine::Transform* w : CarLooks::Dress(root, d, kind, paint)) spin->wheels.push_back(w);
        // Ground to roof: the red hatchback gives 0.3 + 0.78 + 0.5 = 1.58 m.
        const float height = d.bodyClearance + d.bodySize.y + d.cabinSize.y;
        auto* box = root.AddComponent<engine::BoxCollider>();
        // Centre and size together lift the box's underside 0.1 m off the ground and leave its top
        // at the roof: for 1.58 m the centre is 0.84 and the height 1.48, so it spans 0.10 to
        // 1.58.
        box->SetCenter({0, 0.5f * height + 0.05f, d.bodyOffsetZ});
        box->SetSize({d.bodySize.x, height - 0.1f, d.bodySize.z + 0.2f});
        KinematicBody(root, 1200.0f);
        auto* traffic = root.AddComponent<engine::TrafficVehicle>();
        traffic->despawnAtEnd = true;
        // Half the collider's length, which is the body plus 0.2 m: a 3.8 m body gives 2.0. Change
        // the two together.
        traffic->halfLength = 0.5f * d.bodySize.z + 0.1f;
        root.AddComponent<engine::DestroyGameObject>()->vehicle = true;
    });
}

// A rider dressed from the customers' wardrobe; the Biker component holds
// its hands on the bars and its feet on the pedals through IK.
engine::TemplateRef Bike(const char* name, uint32_t frameColor, int riderStyle) {
    PersonStyle style = CharacterTemplates::CustomerStyle(riderStyle);
    // Made once per bike template, outside the callback; the captured pointer keeps the meshes
    // alive and lets all its riders share them.
    PersonMeshesPtr rider = PersonLooks::Make(style);
    return engine::MakeTemplate(name, [frameColor, rider](GameObject& root) {
        root.SetTag("Bcycle");
        const Color frame = Color::Hex(frameColor), dark = Color::Hex(0x2B2F36);
        MeshBuilder fb;
        fb.SetColor(frame).Box({0, 0.62f, 0.05f}, {0.06f, 0.06f, 0.8f});   // top tube
        fb.SetColor(frame).Box({0, 0.45f, -0.2f}, {0.06f, 0.5f, 0.06f});   // seat tube
        fb.SetColor(frame).Box({0, 0.45f, 0.4f}, {0.06f, 0.5f, 0.06f});    // head tube
        fb.SetColor(frame).Box({0, 0.32f, -0.4f}, {0.05f, 0.05f, 0.45f});  // chain stay
        fb.SetColor(dark).Box({0, 0.74f, -0.22f}, {0.14f, 0.05f, 0.26f});  // saddle
        fb.SetColor(dark).Box({0, 0.98f, 0.44f}, {0.56f, 0.04f, 0.04f});   // handlebar
        fb.SetColor(dark).Box({0, 0.8f, 0.44f}, {0.04f, 0.36f, 0.04f});    // stem
        fb.SetColor(Color::Hex(0xC9CDD3)).Cylinder({0, 0.3f, 0}, 0.09f, 0.08f, 10, engine::Axis::X);  // crank
        Part(root, "Frame", fb, {});
        auto* spin = root.AddComponent<engine::WheelsRotation>();
        MeshBuilder wb;
        // Three cylinders on one axle, each narrower in radius but wider along x than the last
        // (0.06, 0.065, 0.08 m), so the disc and the hub show on both sides of the tyre.
        wb.SetColor(Color::Hex(0x1A1A1A)).Cylinder({}, 0.32f, 0.06f, 16, engine::Axis::X);
        wb.SetColor(Color::Hex(0xC9CDD3)).Cylinder({}, 0.26f, 0.065f, 16, engine::Axis::X);
        wb.SetColor(Color::Hex(0x1A1A1A)).Cylinder({}, 0.05f, 0.08f, 8, engine::Axis::X);
        // Built once per instance and shared by its two wheels, unlike their materials.
        const engine::MeshPtr wheel = wb.Build("BikeWheel");
        for (float z : {0.55f, -0.55f}) {
            GameObject* w = GameObject::Create("Wheel", &root);
            // The height equals the 0.32 m tyre radius, so the wheels touch the ground at y = 0.
            w->transform()->SetLocalPosition({0, 0.32f, z});
            w->AddComponent<engine::MeshFilter>()->mesh = wheel;
            w->AddComponent<engine::MeshRenderer>()->SetMaterial(
                std::make_shared<engine::Material>("Wheel", Color::white()));
            spin->wheels.push_back(w->transform());
        }
        auto* box = root.AddComponent<engine::BoxCollider>();
        // The box covers 0 to 1.4 m in height, and its 1.8 m length just exceeds the wheels' 1.74
        // m (0.55 + 0.32 on either side).
        box->SetCenter({0, 0.7f, 0});
        box->SetSize({0.6f, 1.4f, 1.8f});
        KinematicBody(root, 120.0f);

        // Grips and pedals the rider's IK reaches for.
        auto point = [&root](const char* n, const Vector3& at) {
            GameObject* go = GameObject::Create(n, &root);
            go->transform()->SetLocalPosition(at);
            return go->transform();
        };
        // The grips share the handlebar's height and z and lie 2 cm inside its ends, as the 0.56 m
        // bar reaches 0.28 to each side. Move the bar and these have to follow.
        engine::Transform* gripL = point("GripLeft", {-0.26f, 0.98f, 0.44f});
        engine::Transform* gripR = point("GripRight", {0.26f, 0.98f, 0.44f});
        // One pedal is lower and slightly further forward than the other, so the rider's feet are
        // not level.
        engine::Transform* pedalL = point("PedalLeft", {-0.14f, 0.28f, 0.02f});
        engine::Transform* pedalR = point("PedalRight", {0.14f, 0.34f, -0.02f});

        // The rider: kinematic, its collider off until a crash throws it free.
        GameObject* riderGo = GameObject::Create("Rider", &root);
        // Same z as the saddle; the drop of 0.2 m lowers the whole figure onto the bike.
        riderGo->transform()->SetLocalPosition({0, -0.2f, -0.22f});
        PersonLooks::Apply(*riderGo, *rider);
        auto* animator = riderGo->AddComponent<engine::Animator>();
        // The state is looked up only if the controller was set up; when either check fails the
        // rider is still built, just without the seated pose being played.
        if (engine::AnimatorControllers::Customer(*animator) && animator->HasState("Sit"))
            animator->Play("Sit");
        auto* riderBody = riderGo->AddComponent<engine::Rigidbody>();
        riderBody->SetMass(70.0f);
        riderBody->SetIsKinematic(true);
        auto* riderShape = riderGo->AddComponent<engine::CapsuleCollider>();
        // In the rider's own space the capsule spans 0.45 to 1.75 m, which is 0.25 to 1.55 m above
        // the ground while he is on the bike.
        riderShape->SetCenter({0, 1.1f, 0});
        riderShape->SetRadius(0.25f);
        riderShape->SetHeight(1.3f);
        // Left on, it would overlap the bike's own box for the whole ride.
        riderShape->SetEnabled(false);
        auto* biker = riderGo->AddComponent<engine::Biker>();
        // The targets are children of the same root as the rider, so they move with the bike and
        // the hands and feet stay on it.
        biker->leftHandTarget = gripL;
        biker->rightHandTarget = gripR;
        biker->leftFootTarget = pedalL;
        biker->rightFootTarget = pedalR;

        root.AddComponent<engine::TrafficBike>()->despawnAtEnd = true;
        auto* comps = root.AddComponent<engine::BikeComponents>();
        comps->driver = riderGo;
        // The rider's body, not the bike's: this is the one with the 70 kg mass and the disabled
        // capsule.
        comps->forcePoint = riderBody;
        comps->sitPoint = riderGo->transform();
        root.AddComponent<engine::DestroyGameObject>()->vehicle = true;
    });
}

// Mixes two wardrobe entries: the figure comes from index and the clothes colours from the entry
// five further on, both wrapped by the customer count, which must not be zero. Index 0 wears the
// shirt colour of entry 5 if there are more than five entries.
engine::TemplateRef Pedestrian(int index) {
    // The customers' wardrobe with the shirts and trousers swapped round, so
    // walkers do not look like the customer waiting at the corner.
    PersonStyle s = CharacterTemplates::CustomerStyle(index % CharacterTemplates::CustomerCount());
    const PersonStyle other =
        CharacterTemplates::CustomerStyle((index + 5) % CharacterTemplates::CustomerCount());
    s.shirt = other.shirt;
    // A skirt keeps its own colour; for the rest only the colour is borrowed, never the cut.
    if (!s.skirt) s.legs = other.legs;
    PersonMeshesPtr meshes = PersonLooks::Make(s);
    // Copied out so the callback need not capture the whole style.
    const float height = s.height;
    return engine::MakeTemplate("Pedestrian" + std::to_string(index), [meshes, height](GameObject& root) {
        root.SetTag("People");
        // The rig and animator live on a child, while the collider, body and agent sit on the root
        // that moves through the city.
        GameObject* model = GameObject::Create("Character", &root);
        PersonLooks::Apply(*model, *meshes);
        engine::AnimatorControllers::Customer(*model->AddComponent<engine::Animator>());
        auto* shape = root.AddComponent<engine::CapsuleCollider>();
        // Half the height puts the capsule's foot at the root: a 1.75 m person is centred at
        // 0.875.
        shape->SetCenter({0, 0.5f * height, 0});
        shape->SetRadius(0.3f);
        shape->SetHeight(height);
        KinematicBody(root, 70.0f);
        auto* agent = root.AddComponent<engine::NavMeshAgent>();
        agent->speed = 1.4f;
        // A little wider than the 0.3 m collider, which leaves 5 cm of clearance on paths.
        agent->radius = 0.35f;
        agent->height = height;
        agent->acceleration = 4.0f;
        agent->stoppingDistance = 0.3f;
        // The mask has one bit per area, so shifting by the area's number allows that area alone.
        agent->areaMask = 1 << engine::NavMesh::kWalkableArea;
        root.AddComponent<engine::CharacterAIControl>();
        root.AddComponent<engine::ThirdPersonCharacter>();
        root.AddComponent<engine::DestroyGameObject>()->human = true;
    });
}

}  // namespace

const std::vector<engine::TemplateRef>& TrafficLooks::Cars() {
    static const std::vector<engine::TemplateRef> all = [] {
        std::vector<engine::TemplateRef> v;
        // Car copies what it needs from the row, so the templates hold no reference into the
        // table.
        for (const TrafficCar& c : kCars) v.push_back(Car(c));
        return v;
    }();
    return all;
}

const std::vector<engine::TemplateRef>& TrafficLooks::Bikes() {
    // The last argument picks the rider's wardrobe entry and is passed on without the wrapping
    // that Pedestrian does.
    static const std::vector<engine::TemplateRef> all = {
        Bike("TrafficBikeRed", 0xC8352E, 2),
        Bike("TrafficBikeBlue", 0x2F5FA8, 5),
        Bike("TrafficBikeGreen", 0x3E8A4F, 10),
    };
    return all;
}

const std::vector<engine::TemplateRef>& TrafficLooks::Pedestrians() {
    static const std::vector<engine::TemplateRef> all = [] {
        std::vector<engine::TemplateRef> v;
        // The index also ends up in the template's name, Pedestrian0 to Pedestrian9.
        for (int i = 0; i < 10; ++i) v.push_back(Pedestrian(i));
        return v;
    }();
    return all;
}

// The first call builds whichever sets do not exist yet, so it carries the cost of making their
// meshes; later calls reuse the lists.
void UseTemplatesForTraffic(engine::TrafficManager& manager) {
    manager.vehicleTemplates = TrafficLooks::Cars();
    manager.bikeTemplates = TrafficLooks::Bikes();
    manager.humanTemplates = TrafficLooks::Pedestrians();
}

}  // namespace content
