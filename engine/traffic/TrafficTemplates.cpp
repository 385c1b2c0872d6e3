/*
 * Assembles complete traffic objects from generated meshes: a root with collider, kinematic body,
 * traffic components and culler, and child objects for the visible parts. Function-local statics
 * hold templates and meshes, so they are built on first use and shared by later calls.
 * TrafficManager instantiates the results and runs them through Equip, which finds the main
 * components present and mostly just widens the culling distance. Origins sit at ground level,
 * because vehicles are placed on lane nodes and pedestrians on navigation points.
 */
#include "engine/traffic/TrafficTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/traffic/BikeComponents.h"
#include "engine/traffic/Biker.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficBike.h"
#include "engine/traffic/WheelsRotation.h"

namespace engine {
namespace {

// The position is local to the parent. Each call makes a new material while the mesh is shared, so
// parts can differ in colour without copying geometry.
GameObject* Part(GameObject& parent, const char* name, const MeshPtr& mesh, const Color& color,
                 const Vector3& at) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetMaterial(std::make_shared<Material>(name, color));
    return go;
}

// Kinematic because TrafficVehicle moves the object by setting its transform; a hard hit from the
// player later switches this off so physics can throw it.
void KinematicBody(GameObject& root) {
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(1200.0f);
    body->SetIsKinematic(true);
}

// The paint is captured by value, since the builder may run after this call has returned. The
// meshes are static inside the builder, so cars of different colours share one set.
TemplateRef Car(const char* name, Color paint) {
    return MakeTemplate(name, [paint](GameObject& root) {
        static const MeshPtr body = MeshBuilder::MakeBevelledBox({1.8f, 0.8f, 4.2f}, 0.08f);
        static const MeshPtr cabin = MeshBuilder::MakeBevelledBox({1.6f, 0.6f, 2.2f}, 0.08f);
        static const MeshPtr wheel = MeshBuilder::MakeCylinder(0.33f, 0.25f, 12);
        root.SetTag("Vehicle");
        // The body is 0.8 m high around 0.75, so its top is at 1.15; the cabin, 0.6 m high around
        // 1.45, starts exactly there.
        Part(root, "Body", body, paint, {0, 0.75f, 0});
        Part(root, "Cabin", cabin, Color::Hex(0x2A3440), {0, 1.45f, -0.2f});
        auto* spin = root.AddComponent<WheelsRotation>();
        const Vector3 wheels[] = {
            {-0.85f, 0.33f, 1.35f}, {0.85f, 0.33f, 1.35f}, {-0.85f, 0.33f, -1.35f}, {0.85f, 0.33f, -1.35f}};
        for (const Vector3& at : wheels) {
            // An empty pivot carries the spin and the tyre beneath it carries the 90 degree tilt,
            // so rolling the pivot never disturbs the tilt. Its height equals the wheel radius of
            // 0.33, which puts the tyre on the ground.
            GameObject* w = GameObject::Create("Wheel", &root);
            w->transform()->SetLocalPosition(at);
            // The cylinder stands on Y; lying on its side it rolls about X.
            GameObject* tyre = Part(*w, "Tyre", wheel, Color::Hex(0x1A1A1A), {});
            tyre->transform()->SetLocalEulerAngles({0, 0, 90});
            spin->wheels.push_back(w->transform());
        }
        auto* box = root.AddComponent<BoxCollider>();
        // Spans 0.1 to 1.6 m in height, which keeps the box clear of the road surface. Equip uses
        // the same size for vehicles without a body.
        box->SetCenter({0, 0.85f, 0});
        box->SetSize({1.8f, 1.5f, 4.4f});
        KinematicBody(root);
        root.AddComponent<TrafficVehicle>()->despawnAtEnd = true;
        auto* culler = root.AddComponent<DestroyGameObject>();
        culler->vehicle = true;
    });
}

}  // namespace

// The list is built once; callers receive their own vector of references to the same six
// templates.
std::vector<TemplateRef> TrafficTemplates::Cars() {
    static const std::vector<TemplateRef> cars = {
        Car("TrafficCarRed", Color::Hex(0xC8352E)),   Car("TrafficCarBlue", Color::Hex(0x2F5FA8)),
        Car("TrafficCarWhite", Color::Hex(0xE8E6E0)), Car("TrafficCarGreen", Color::Hex(0x3E8A4F)),
        Car("TrafficCarGrey", Color::Hex(0x6E7378)),  Car("TrafficCarOrange", Color::Hex(0xE07B28)),
    };
    return cars;
}

// Built like a car but with a separate rider object, so that a crash can part the two.
TemplateRef TrafficTemplates::Bike() {
    static const TemplateRef bike = MakeTemplate("TrafficBike", [](GameObject& root) {
        static const MeshPtr frame = MeshBuilder::MakeBox({0.2f, 0.5f, 1.6f});
        static const MeshPtr wheel = MeshBuilder::MakeCylinder(0.32f, 0.1f, 12);
        static const MeshPtr torso = MeshBuilder::MakeCapsule(0.22f, 0.9f);
        // TrafficBike::Awake sets this same tag only on objects tagged Untagged or Vehicle, so
        // setting it here leaves nothing to change.
        root.SetTag("Bcycle");
        Part(root, "Frame", frame, Color::Hex(0x303030), {0, 0.6f, 0});
        auto* spin = root.AddComponent<WheelsRotation>();
        // Same pivot and tyre arrangement as on the car, one wheel 0.6 m in front of the origin
        // and one as far behind.
        for (float z : {0.6f, -0.6f}) {
            GameObject* w = GameObject::Create("Wheel", &root);
            w->transform()->SetLocalPosition({0, 0.32f, z});
            Part(*w, "Tyre", wheel, Color::Hex(0x1A1A1A), {})->transform()->SetLocalEulerAngles({0, 0, 90});
            spin->wheels.push_back(w->transform());
        }
        auto* box = root.AddComponent<BoxCollider>();
        box->SetCenter({0, 0.7f, 0});
        box->SetSize({0.6f, 1.4f, 1.8f});
        KinematicBody(root);
        // Must follow KinematicBody, which has just set the mass of a car.
        root.GetComponent<Rigidbody>()->SetMass(120.0f);

        // The rider: a kinematic body with its collider off until the crash frees it.
        GameObject* rider = GameObject::Create("Rider", &root);
        rider->transform()->SetLocalPosition({0, 1.3f, -0.1f});
        Part(*rider, "Torso", torso, Color::Hex(0x3B6FB6), {});
        auto* riderBody = rider->AddComponent<Rigidbody>();
        riderBody->SetMass(70.0f);
        riderBody->SetIsKinematic(true);
        auto* riderShape = rider->AddComponent<CapsuleCollider>();
        riderShape->SetRadius(0.25f);
        riderShape->SetHeight(1.3f);
        // An enabled shape here would overlap the bike's own box, which reaches up to 1.4 m while
        // the rider's centre is at 1.3.
        riderShape->SetEnabled(false);
        rider->AddComponent<Biker>();

        root.AddComponent<TrafficBike>()->despawnAtEnd = true;
        auto* comps = root.AddComponent<BikeComponents>();
        // While driver is set, TrafficBike::OnKnocked clears the driving flag and leaves the
        // status alone; with no driver it marks the bike EmptyOn directly. All three references
        // point to the one rider object.
        comps->driver = rider;
        comps->forcePoint = riderBody;
        comps->sitPoint = rider->transform();
        auto* culler = root.AddComponent<DestroyGameObject>();
        culler->vehicle = true;
    });
    return bike;
}

// The root stands at the feet: mesh and collider are 1.7 m high and centred at 0.85, so both start
// at ground level.
TemplateRef TrafficTemplates::Pedestrian() {
    static const TemplateRef person = MakeTemplate("Pedestrian", [](GameObject& root) {
        static const MeshPtr body = MeshBuilder::MakeCapsule(0.25f, 1.7f);
        root.SetTag("People");
        Part(root, "Body", body, Color::Hex(0x8A6F5A), {0, 0.85f, 0});
        auto* shape = root.AddComponent<CapsuleCollider>();
        shape->SetCenter({0, 0.85f, 0});
        shape->SetRadius(0.3f);
        shape->SetHeight(1.7f);
        auto* rb = root.AddComponent<Rigidbody>();
        rb->SetMass(70.0f);
        // The navigation agent moves and turns this object, as ThirdPersonCharacter sets up when
        // enabled, so physics must not drive it as well.
        rb->SetIsKinematic(true);
        auto* agent = root.AddComponent<NavMeshAgent>();
        // A default for direct use; SpawnHuman replaces it with a random speed between 1.1 and 1.7
        // so a crowd does not walk in step.
        agent->speed = 1.4f;
        agent->radius = 0.35f;
        agent->acceleration = 4.0f;
        agent->stoppingDistance = 0.3f;
        // Matches the area SpawnHuman samples, so a pedestrian starts on ground its agent may use.
        agent->areaMask = 1 << NavMesh::kWalkableArea;
        root.AddComponent<CharacterAIControl>();
        root.AddComponent<ThirdPersonCharacter>();
        auto* culler = root.AddComponent<DestroyGameObject>();
        // Marks the object as a pedestrian for the culler, the counterpart of the vehicle flag on
        // cars and bikes. Equip sets both flags again on spawning.
        culler->human = true;
    });
    return person;
}

}  // namespace engine
