/*
 * Builds one level-car template per taxi index, in index order. When a template runs,
 * VehicleBuilder makes the vehicle first, the looks are put on it, and LayOut then derives a Seats
 * table from the descriptor's dimensions, from which the seats, steering wheel, driver and door
 * are placed. The scripts on the root are handed pointers to the children made along the way. The
 * order matters: BrakeLights searches for children the builder has already made, and CarScript
 * picks up the VehicleNitro1 that Nitro adds.
 */
#include "content/templates/LevelCarTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/templates/CarLooks.h"
#include "content/templates/PersonLooks.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleBuilder.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/levels/CarScript.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/IKScript.h"
#include "game/levels/PassengerIkPoints.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/vehicle/VehicleNitro1.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::VehicleDescriptor;

namespace {

// Copies the parent's layer at the moment of creation, so objects nested through Point all take
// the root's layer, but a later change to the root's layer does not reach them.
GameObject* Point(GameObject& parent, const std::string& name, const Vector3& local) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent.layer());
    return go;
}

// Puts the mesh on a child at the parent's origin, so mesh coordinates are in the parent's space.
// Each call makes its own material, which lets callers set an emission colour on one object
// without lighting up the rest. Unlit shapes stand for light or flame and so cast no shadow.
GameObject* Look(GameObject& parent, const std::string& name, const MeshBuilder& mb,
                 engine::Shading shading = engine::Shading::Lit) {
    GameObject* go = Point(parent, name, {});
    go->AddComponent<engine::MeshFilter>()->mesh = mb.Build(name);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMaterial(std::make_shared<engine::Material>(name, Color::white()));
    r->material()->shading = shading;
    if (shading == engine::Shading::Unlit) r->castShadows = false;
    return go;
}

// Where the people sit, in the car's space. Seat points stand for a seated
// person's root (feet on the floor by the seat) and carry its scale.
struct Seats {
    Vector3 driver;
    std::vector<Vector3> passengers;
    Vector3 wheel;      // steering wheel (or handlebar) centre
    Vector3 grab;       // the passenger's hand on the rear right door frame
    Vector3 doorHinge;  // rear right door's front edge; no door when the car is a rickshaw
    float doorLength = 0;
    float scale = 1;
};

// Positions are in the root's space, with x to the right, z forward and y up. The passenger order
// becomes the seat numbering and the order of CharacterSittingScript's list, so changing it
// changes who sits where.
Seats LayOut(const VehicleDescriptor& d, bool rickshaw) {
    Seats s;
    const float hw = 0.5f * d.bodySize.x;
    if (rickshaw) {
        s.scale = LevelCarTemplates::kRickshawSeatScale;
        const float y = d.bodyClearance + 0.1f;
        // Measured inward from the ends of the body: with a 2.6 m body centred on z = 0, the
        // driver sits at 1.3 - 0.95 = 0.35 and the bench at -1.3 + 0.55 = -0.75.
        const float front = d.bodyOffsetZ + 0.5f * d.bodySize.z - 0.95f;
        const float bench = d.bodyOffsetZ - 0.5f * d.bodySize.z + 0.55f;
        s.driver = {0, y, front};
        // The third place lies between the other two, so it comes last and the sides fill first
        // when seats are taken in order.
        s.passengers = {{-0.35f, y, bench}, {0.35f, y, bench}, {0, y, bench}};
        // The 1.12 and 0.32 are in the unscaled person's measure. Multiplying by the seat scale
        // keeps the bar within reach of the smaller driver: at 0.9 it sits 1.008 above the floor
        // and 0.288 ahead.
        s.wheel = {0, y + s.scale * 1.12f, front + s.scale * 0.32f};
        s.grab = {hw, y + 0.9f, bench + 0.3f};
        return s;
    }
    s.scale = LevelCarTemplates::kCarSeatScale;
    const float y = d.bodyClearance - 0.05f;
    // Here the cabin is the reference, not the body: a 2 m cabin centred on z = 0 puts the front
    // seats at 1.0 - 0.55 = 0.45 and the rear row at -0.6.
    const float front = d.cabinOffsetZ + 0.5f * d.cabinSize.z - 0.55f;
    const float rear = d.cabinOffsetZ - 0.3f * d.cabinSize.z;
    // Traffic keeps left: the driver sits on the left, at the wheel the taxis have.
    s.driver = {-0.35f, y, front};
    // Front passenger, rear left, rear right, then rear middle.
    s.passengers = {{0.38f, y, front}, {-0.4f, y, rear}, {0.4f, y, rear}, {0.0f, y, rear}};
    s.wheel = {-0.35f, y + s.scale * 1.12f, front + s.scale * 0.32f};
    s.grab = {hw - 0.1f, d.bodyClearance + d.bodySize.y + 0.15f, rear + 0.2f};
    // About a quarter of the body's length, capped at a metre: a 4 m car gets 0.96, while a 4.5 m
    // one would get 1.08 and is held to 1.0.
    s.doorLength = std::min(1.0f, 0.24f * d.bodySize.z);
    // Half a door ahead of the rear row, because the panel runs backward from the hinge and so
    // ends up centred on the seats. The extra 3 cm sideways keeps it clear of the body's side.
    s.doorHinge = {hw + 0.03f, d.bodyClearance + 0.5f * d.bodySize.y, rear + 0.5f * s.doorLength};
    return s;
}

// Hands and feet of a seated person, in its own (unscaled) space: the seat
// point's children, so they scale with it.
GameObject* SeatPoint(GameObject& root, const std::string& name, const Vector3& at, float scale) {
    GameObject* seat = Point(root, name, at);
    seat->transform()->SetLocalScale(Vector3::one() * scale);
    return seat;
}

// Creates the four targets under the seat and stores them in the caller's references. The left
// hand mirrors the right across x = 0, so handsAt describes the right hand only. The references
// share one type, so passing them in the wrong order still compiles: hands go right then left,
// feet left then right.
void LimbPoints(GameObject& seat, engine::Ref<engine::Transform>& rightHand,
                engine::Ref<engine::Transform>& leftHand, engine::Ref<engine::Transform>& leftFoot,
                engine::Ref<engine::Transform>& rightFoot, const Vector3& handsAt) {
    rightHand = Point(seat, "RightHand", {handsAt.x, handsAt.y, handsAt.z})->transform();
    leftHand = Point(seat, "LeftHand", {-handsAt.x, handsAt.y, handsAt.z})->transform();
    // Ankles of the seated pose: shins upright under knees a thigh ahead of the hips.
    leftFoot = Point(seat, "LeftFoot", {-0.09f, 0.52f, 0.3f})->transform();
    rightFoot = Point(seat, "RightFoot", {0.09f, 0.52f, 0.3f})->transform();
}

// The outer object marks the centre and the mesh is built around its origin, so moving the wheel
// means changing only Seats::wheel.
void SteeringWheel(GameObject& root, const Seats& s, bool rickshaw) {
    MeshBuilder mb;
    if (rickshaw) {
        mb.SetColor(Color::Hex(0x1E1F22)).Cylinder({}, 0.025f, 0.7f, 8, engine::Axis::X);
    } else {
        // Set before the shape is added, so that the disc is tilted up from lying flat to face the
        // driver.
        mb.SetTransform(engine::Matrix4x4::TRS({}, engine::Quaternion::Euler(-65, 0, 0), Vector3::one()));
        mb.SetColor(Color::Hex(0x1E1F22)).Cylinder({}, 0.19f, 0.04f, 12);
    }
    Look(*Point(root, "SteeringWheel", s.wheel), "Look", mb);
}

// The driver's look: a cab driver in a dark uniform.
PersonMeshesPtr DriverMeshes() {
    // Made on first use and shared by the drivers of all level cars. Fields not set here keep
    // PersonStyle's defaults.
    static const PersonMeshesPtr meshes = [] {
        PersonStyle style;
        style.height = 1.76f;
        style.skin = Color::Hex(0xB07850);
        style.hair = Color::Hex(0x1A1412);
        style.shirt = Color::Hex(0x2E3A4F);
        style.legs = Color::Hex(0x23252B);
        return PersonLooks::Make(style);
    }();
    return meshes;
}

// The holder carries position and scale, and the model below it carries the animation, so the
// holder can be moved onto the seat without disturbing the pose. In a car it starts at x = -0.35 -
// 0.6 = -0.95.
void Driver(GameObject& root, CharacterSittingScript& seating, const Seats& s, GameObject& driverSeat) {
    // Starts in the doorway and slides onto the seat.
    GameObject* holder = Point(root, "Driver", s.driver + Vector3{-0.6f, 0, 0});
    holder->transform()->SetLocalScale(Vector3::one() * s.scale);
    GameObject* model = Point(*holder, "Character", {});
    PersonLooks::Apply(*model, *DriverMeshes());
    auto* animator = model->AddComponent<engine::Animator>();
    // The same controller as the passengers use, which is where the sitCar switch below comes
    // from.
    engine::AnimatorControllers::Passenger(*animator);
    animator->SetBool("sitCar", true);  // ducks in and settles on the seat
    auto* reach = model->AddComponent<IKScriptSingleHand>();
    reach->SetEnabled(false);
    auto* pose = model->AddComponent<IKScript>();
    pose->SetEnabled(false);
    // Hands on the wheel at ten to two, as the wheel's centre sits in the seat's space.
    engine::Transform* seatT = driverSeat.transform();
    // Subtracting the seat's position and dividing by its scale is enough only because the seat is
    // unrotated and evenly scaled. For cars and rickshaws alike the result is (0, 1.12, 0.32),
    // which puts the hands at x = ±0.17, y = 1.18, z = 0.27.
    const Vector3 wheel = (s.wheel - seatT->localPosition()) / s.scale;
    LimbPoints(driverSeat, pose->rightPoint, pose->leftPoint, pose->Lfoot, pose->RFoot,
               {0.17f, wheel.y + 0.06f, wheel.z - 0.05f});
    seating.Driver = holder;
    seating.driverPosition = seatT;
    seating.lefthand = pose->leftPoint;
    seating.moveValue = 0.5f;
}

// The door object sits on the hinge and its shapes extend toward negative z, so turning the object
// swings the panel about its front edge. Centring the shapes on the origin would make it spin
// about its middle.
void RearRightDoor(GameObject& root, CharacterSittingScript& seating, const Seats& s,
                   const VehicleDescriptor& d, const CarPaint& paint) {
    GameObject* door = Point(root, "RearRightDoor", s.doorHinge);
    const float len = s.doorLength;
    MeshBuilder mb;
    mb.SetColor(paint.body)
        .BevelledBox({0, 0.05f, -0.5f * len}, {0.05f, d.bodySize.y - 0.1f, len - 0.04f}, 0.02f);
    // The window sits flush with the cabin's side, which is narrower than the body.
    const float inset = -0.5f * (d.bodySize.x - d.cabinSize.x) + 0.01f;
    // The door's origin is at half the body's height, so this offset reaches the middle of the
    // cabin, less 3 cm. As for the inset, a 1.8 m body with a 1.5 m cabin moves the glass in by
    // 0.15 - 0.01 = 0.14.
    mb.SetColor(Color::Hex(0x3C5A78))
        .Box({inset, 0.5f * d.bodySize.y + 0.5f * d.cabinSize.y - 0.03f, -0.5f * len},
             {0.04f, d.cabinSize.y * 0.8f, len - 0.12f});
    // The handle sits 15 cm from the free rear edge: at z = -0.81 on a door 0.96 long.
    mb.SetColor(Color::Hex(0xC9CDD3)).Box({0.03f, 0.2f, -len + 0.15f}, {0.02f, 0.04f, 0.14f});
    Look(*door, "DoorPanel", mb);
    auto* animator = door->AddComponent<engine::Animator>();
    engine::AnimatorControllers::Door(*animator, engine::AnimatorControllers::DoorSide::Right, true);
    // The boarding swing opens and shuts the door again, so it is closed for the drop-off.
    animator->AddTransition({"DoorOpen", "DoorClose", {}, 0.1f, 1.0f});
    animator->AddTransition({"DoorClose", "Closed", {}, 0.0f, 1.0f});
    animator->SetEnabled(false);  // woken when the passenger reaches for it
    seating.rightDoor = animator;
}

// Lenses over the brake lights, shown by the HUD's brake button.
GameObject* BrakeLights(GameObject& root) {
    // The group is made before the loop, so the loop adds children to the group and leaves the
    // root's list unchanged while walking it. It sits at the root's origin, which is why a light's
    // local position can be reused as it is. With no matching lights the group is returned empty,
    // not null.
    GameObject* group = Point(root, "BrakeLights", {});
    for (engine::Transform* child : root.transform()->children()) {
        // True for names that do not start with "Brake Light". The group itself is among the
        // root's children by now, but its name has no space and so is skipped too.
        if (child->name().rfind("Brake Light", 0) != 0) continue;
        MeshBuilder lens;
        lens.SetColor(Color::Hex(0xFF3A2A)).Box({}, {0.34f, 0.17f, 0.05f});
        GameObject* glow = Look(*group, "Lens", lens, engine::Shading::Unlit);
        // Moved 1.5 cm backward so that the lens stands in front of the light it covers instead of
        // sharing its surface.
        glow->transform()->SetLocalPosition(child->localPosition() + Vector3{0, 0, -0.015f});
        glow->GetComponent<engine::MeshRenderer>()->material()->emission = Color::Hex(0xFF2010);
    }
    return group;
}

// Adds the nitro script to the root, then builds its effects and hands each one over. All of them
// start inactive, so nothing shows until they are switched on.
void Nitro(GameObject& root, const VehicleDescriptor& d, bool rickshaw) {
    auto* nitro = root.AddComponent<VehicleNitro1>();
    const float back = d.bodyOffsetZ - 0.5f * d.bodySize.z - 0.05f;
    const float y = d.bodyClearance + 0.12f;
    const float x = rickshaw ? 0.0f : 0.35f;

    GameObject* flame = Point(root, "NosParticles", {x, y, back});
    auto* ps = flame->AddComponent<engine::ParticleSystem>();
    // The preset comes first because the settings after it are meant to override its values.
    ps->ApplyPreset(engine::ParticlePreset::Sparks);
    ps->settings.loop = true;
    ps->settings.rate = 80;
    ps->settings.speedMin = 3, ps->settings.speedMax = 6;
    ps->settings.lifetimeMin = 0.15f, ps->settings.lifetimeMax = 0.3f;
    ps->settings.shape = engine::EmitShape::Cone;
    ps->settings.shapeSize = {12, 1, 1};
    ps->settings.gravity = {};
    ps->settings.colorStart = Color::Hex(0x7FD4FF);
    ps->settings.colorEnd = Color::Hex(0x2F5FFF, 0.0f);
    ps->settings.additive = true;
    flame->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));  // blows backward
    flame->SetActive(false);
    nitro->nosparticles = flame;

    // Afterburner cones at the exhaust, blue at the pipe fading to white.
    auto burner = [&](const char* name, float bx) {
        // Moved back by half of the flame's 0.5 length, so it starts at the exhaust and trails
        // half a metre behind.
        GameObject* go = Point(root, name, {bx, y, back - 0.25f});
        MeshBuilder mb;
        // A quarter turn about x lays the upright cylinder along the car's length.
        mb.SetTransform(engine::Matrix4x4::TRS({}, engine::Quaternion::Euler(90, 0, 0), Vector3::one()));
        mb.SetColor(Color::Hex(0x9FE4FF)).Cylinder({}, 0.07f, 0.5f, 10);
        GameObject* look = Look(*go, "Flame", mb, engine::Shading::Unlit);
        look->GetComponent<engine::MeshRenderer>()->material()->emission = Color::Hex(0x3FA8FF);
        go->SetActive(false);
        return go;
    };
    nitro->Car1AfterBurner1 = burner("Car1AfterBurner1", x);
    // A rickshaw has its exhaust on the centre line, so both flames share one spot there; the
    // script still receives two objects.
    nitro->Car1AfterBurner2 = burner("Car1AfterBurner2", rickshaw ? 0.0f : -x);

    GameObject* burst = Point(root, "NitroPickup", {0, d.bodyClearance + 0.6f, 0});
    auto* bps = burst->AddComponent<engine::ParticleSystem>();
    bps->ApplyPreset(engine::ParticlePreset::CoinBurst);
    bps->settings.loop = false;
    // With this off here and on the sound, activating the object starts neither; both have to be
    // played explicitly.
    bps->settings.playOnAwake = false;
    bps->settings.palette = {Color::Hex(0x7FD4FF), Color::Hex(0x2F5FFF), Color::white()};
    auto* sound = burst->AddComponent<engine::AudioSource>();
    sound->clip = engine::ClipLibrary::Get("upgradeClip");
    sound->playOnAwake = false;
    burst->SetActive(false);
    nitro->nitroparticles = burst;
}

// Descriptor, body type and paint are looked up once, while the template is made, and captured by
// value, so instances do not ask for them again.
engine::TemplateRef LevelCar(int index) {
    const VehicleDescriptor d = TaxiTemplates::Descriptor(index);
    const bool rickshaw = TaxiTemplates::IsRickshaw(index);
    const CarPaint paint = TaxiTemplates::Paint(index);
    return engine::MakeTemplate("Level" + d.name, [d, rickshaw, paint, index](GameObject& root) {
        engine::VehicleBuilder::BuildInto(root, d);
        TaxiTemplates::DressForShow(root, index);
        // Needs the light objects from BuildInto, so it cannot move above it.
        CarLooks::DressLights(root);
        const Seats s = LayOut(d, rickshaw);

        auto* seating = root.AddComponent<CharacterSittingScript>();
        GameObject* driverSeat = SeatPoint(root, "DriverSeat", s.driver, s.scale);
        for (size_t i = 0; i < s.passengers.size(); ++i) {
            GameObject* seat = SeatPoint(root, "PassengerSeat" + std::to_string(i), s.passengers[i], s.scale);
            auto* points = seat->AddComponent<PassengerIkPoints>();
            // Hands on the knees, feet on the floor.
            LimbPoints(*seat, points->rightPoint, points->leftPoint, points->Lfoot, points->RFoot,
                       {0.14f, 0.98f, 0.3f});
            seating->passengerPosition.push_back(seat->transform());
        }
        seating->rightHandPessanger = Point(root, "PassengerGrab", s.grab)->transform();
        // Three metres out from the right side, on the root's ground level and in line with the
        // grab point: x = 3.9 for a body 1.8 m wide.
        seating->EndPoint =
            Point(root, "PassengerEndPoint", {0.5f * d.bodySize.x + 3.0f, 0, s.grab.z})->transform();
        SteeringWheel(root, s, rickshaw);
        Driver(root, *seating, s, *driverSeat);
        // For a rickshaw rightDoor is not assigned, and the door length from LayOut stays 0, so
        // the door must not be built there.
        if (!rickshaw) RearRightDoor(root, *seating, s, d, paint);

        GameObject* brakes = BrakeLights(root);
        Nitro(root, d, rickshaw);
        auto* car = root.AddComponent<CarScript>();
        car->BrakeLights = brakes;
        car->vehicleNitro = root.GetComponent<VehicleNitro1>();

        if (auto* view = root.GetComponent<engine::VehicleViewConfig>()) {
            // A rickshaw counts at least 0.65 above its body for the canopy, even when the
            // descriptor's cabin is lower.
            const float height =
                d.bodyClearance + d.bodySize.y + std::max(d.cabinSize.y, rickshaw ? 0.65f : 0.0f);
            // One and a half body lengths, but at least 5 m: a 4.2 m car gets 6.3, while a 2.6 m
            // rickshaw would get 3.9 and is raised to 5.
            view->viewDistance = std::max(5.0f, 1.5f * d.bodySize.z);
            view->viewHeight = std::max(2.2f, height + 0.8f);
            // Parking: higher and farther, looking down on the car (at 15 % of the height over it)
            // so the lines of the bay stay in sight.
            view->parkingViewDistance = view->viewDistance + 2.5f;
            // At least 6 m up: a view height of 2.4 would give 5.9 and is raised to 6.
            view->parkingViewHeight = std::max(6.0f, view->viewHeight + 3.5f);
            view->parkingViewRatio = 0.15f;
        }
    });
}

}  // namespace

// Filled on the first call and kept until the program ends. Position i is taxi index i, which
// callers can rely on when choosing a car.
const std::vector<engine::TemplateRef>& LevelCarTemplates::All() {
    static const std::vector<engine::TemplateRef> all = [] {
        std::vector<engine::TemplateRef> v;
        for (int i = 0; i < TaxiTemplates::kCount; ++i) v.push_back(LevelCar(i));
        return v;
    }();
    return all;
}

}  // namespace content
