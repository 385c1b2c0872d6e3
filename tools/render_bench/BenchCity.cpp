/*
 * Builds the synthetic city that the render benchmark draws and returns counts of what it made.
 * BuildCity hangs the still scenery under one parent and merges it, then creates cars and people
 * as separate root objects so that they stay free to move, and ends with the camera and the HUD.
 * Three small components animate the result once frames run: cars follow square loops, people pace
 * along a line and the camera trails the first car. The caller must have its engine and render
 * service set up first; it gets back just the counts, not the objects.
 */
#include "tools/render_bench/BenchCity.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TextureFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiPalette.h"

using namespace engine;

namespace benchcity {
namespace {

constexpr int kBlocks = 10;
// Metres. kBlock is the distance between road centre lines, so the road width comes out of it: 100
// - 14 leaves 86 m between road edges.
constexpr float kBlock = 100.0f, kRoad = 14.0f;

// Creates a child object that shows a shared mesh with a shared material. Position and scale are
// relative to the parent, so a part moves with its car or joint. The renderer is returned for
// callers that need to adjust the object further.
MeshRenderer* Part(GameObject* parent, const char* name, const MeshPtr& mesh, const MaterialPtr& mat,
                   Vector3 pos, Vector3 scale = {1, 1, 1}, Color tint = Color::white()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial = mat;
    // White is the default and means no tint: the part keeps the colours built into its mesh.
    if (!(tint == Color::white())) r->SetColor(tint);
    return r;
}

// Drives around a square loop of road.
class Driver : public Component {
public:
    // along is the distance driven in metres and also sets the starting point. radius is half the
    // side of the square, not a circle's radius, and must be above zero because Update divides by
    // it.
    float along = 0, speed = 10, radius = 150;
    Vector3 center;
    void Update() override {
        along += speed * Time::deltaTime();
        // Four sides of 2 * radius each. The modulo wraps the distance, so along can keep growing
        // lap after lap.
        float perimeter = 8 * radius;
        float s = std::fmod(along, perimeter);
        int side = static_cast<int>(s / (2 * radius));
        // Position on the current side, from -radius to +radius. With radius 150 and along 400, s
        // is 400, side is 1 and t is 400 - 300 - 150 = -50, which gives (150, 0, -50) heading
        // along +Z. Each side ends at the corner where the next begins, so the path has no jumps.
        float t = s - side * 2 * radius - radius;
        Vector3 pos, dir;
        switch (side) {
            case 0:
                pos = {t, 0, -radius}, dir = {1, 0, 0};
                break;
            case 1:
                pos = {radius, 0, t}, dir = {0, 0, 1};
                break;
            case 2:
                pos = {-t, 0, radius}, dir = {-1, 0, 0};
                break;
            default:
                pos = {-radius, 0, -t}, dir = {0, 0, -1};
                break;
        }
        transform()->SetPositionAndRotation(center + pos, Quaternion::LookRotation(dir));
    }
};

// Walks back and forth on a pavement, swinging arms and legs.
class Walker : public Component {
public:
    // Walker relies on this order: Update tells left from right by odd and even index. The
    // pointers are not owned; they refer to joints that are children of the same person.
    std::vector<Transform*> limbs;  // left arm, right arm, left leg, right leg
    Vector3 origin;
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime() * 4;
        // Up to 30 degrees either way. Even and odd limbs get opposite signs, so the two arms
        // swing against each other, and so do the two legs.
        float swing = std::sin(phase) * 30;
        for (size_t i = 0; i < limbs.size(); ++i)
            limbs[i]->SetLocalEulerAngles({(i % 2 ? swing : -swing), 0, 0});
        // The walk uses a tenth of the limb phase, so one trip there and back takes ten full
        // swings. It reaches 15 m to each side of origin along X.
        transform()->SetPosition(origin + Vector3{std::sin(phase * 0.1f) * 15, 0, 0});
    }
};

// The camera follows the first car from behind and above.
class Follow : public Component {
public:
    Ref<Transform> target;
    void LateUpdate() override {
        // Without a target the camera stays where it is.
        if (!target) return;
        // 9 m behind and 4.5 m up, looking at a point 12 m ahead of the car. A car at the origin
        // heading along +X puts the camera at (-9, 4.5, 0), aimed at (12, 1, 0).
        Vector3 back = target->forward() * -9.0f + Vector3{0, 4.5f, 0};
        transform()->SetPosition(target->position() + back);
        transform()->LookAt(target->position() + target->forward() * 12.0f + Vector3{0, 1, 0});
    }
};

}  // namespace

CityCounts BuildCity() {
    CityCounts n;
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    RenderSettings::ApplyLook(RenderLook::Day(), sun);

    // Everything in the city except the roads shares this one material. Colours come from the
    // meshes or from tints, so a new colour needs no new material.
    auto lit = std::make_shared<Material>("City");
    auto road = std::make_shared<Material>("Road");
    road->mainTexture = TextureFactory::RoadMarkings();
    const float extent = kBlocks * kBlock;
    GameObject* city = GameObject::Create("City");
    // The ground reaches 100 m past the outer road centre lines on every side and lies 2 cm lower
    // than the roads, so the surfaces do not flicker against each other.
    Part(city, "Ground", MeshBuilder::MakePlane(extent + 200, extent + 200), lit, {0, -0.02f, 0}, {1, 1, 1},
         Color::Hex(0x6DBB4A));
    // Roads every 100 m in both directions, textured along their length.
    for (int i = 0; i <= kBlocks; ++i) {
        // Eleven roads each way, from -500 to 500, because ten blocks need a road on both outer
        // edges.
        float c = -extent / 2 + i * kBlock;
        MeshBuilder rb;
        // The texture repeats once per 10 m, 100 times over the full length.
        rb.Plane({}, kRoad, extent, {1, extent / 10.0f});
        MeshPtr strip = rb.Build("Road");
        Part(city, "RoadZ", strip, road, {c, 0, 0});
        // The same strip turned a quarter about Y. It sits 1 cm above the other direction so that
        // the two do not share a plane at crossings.
        GameObject* x = Part(city, "RoadX", strip, road, {0, 0.01f, c})->gameObject();
        x->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    }
    // Buildings: a bevelled body, two darker window bands and a roof cap, on a 5x6 grid of lots per block.
    MeshBuilder body;
    // A unit-sized body standing on y = 0, so each building's scale is simply its size in metres
    // and its position is a point on the ground. The bands are 2 percent wider than the body to
    // stand clear of its walls.
    body.SetColor(Color::white()).BevelledBox({0, 0.5f, 0}, {1, 1, 1}, 0.06f);
    body.SetColor(Color(0.55f, 0.6f, 0.7f)).Box({0, 0.35f, 0}, {1.02f, 0.08f, 1.02f});
    body.SetColor(Color(0.55f, 0.6f, 0.7f)).Box({0, 0.7f, 0}, {1.02f, 0.08f, 1.02f});
    body.SetColor(Color(0.85f, 0.85f, 0.85f)).Box({0, 1.01f, 0}, {0.8f, 0.02f, 0.8f});
    MeshPtr building = body.Build("Building");
    const Color pastels[] = {Color::Hex(0xE8D3B9), Color::Hex(0xC9D6E3), Color::Hex(0xE4C1B4),
                             Color::Hex(0xD6E2C3), Color::Hex(0xBFC7D5), Color::Hex(0xEAD9A0),
                             Color::Hex(0xD9B8C4), Color::Hex(0xC4D4CC)};
    MeshPtr trunk = MeshBuilder::MakeCylinder(0.15f, 2.0f, 6, Color::Hex(0x7A5230));
    MeshPtr crown = MeshBuilder::MakeSphere(1.2f, 8, Color::Hex(0x4E9A3A));
    for (int bx = 0; bx < kBlocks; ++bx)
        for (int bz = 0; bz < kBlocks; ++bz) {
            Vector3 origin{-extent / 2 + bx * kBlock + kRoad / 2 + 4, 0,
                           -extent / 2 + bz * kBlock + kRoad / 2 + 4};
            // The 86 m between roads less a 4 m margin on both sides: 78 m. Lots are then 15.6 by
            // 13 m.
            const float usable = kBlock - kRoad - 8;
            for (int lx = 0; lx < 5; ++lx)
                for (int lz = 0; lz < 6; ++lz) {
                    // Each building is 2 m smaller than its lot, which leaves a gap between
                    // neighbours: 13.6 by 11 m.
                    float w = usable / 5 - 2, d = usable / 6 - 2;
                    float floors = static_cast<float>(Random::Range(2, 21));
                    Vector3 at = origin + Vector3{(lx + 0.5f) * usable / 5, 0, (lz + 0.5f) * usable / 6};
                    // The colour index relies on Range leaving out its upper bound, since 8 would
                    // be past the last of the eight colours. Heights are at 3 m a floor.
                    Part(city, "Building", building, lit, at, {w, floors * 3, d},
                         pastels[Random::Range(0, 8)]);
                    ++n.buildings;
                }
            for (int t = 0; t < 4; ++t) {
                // Four trees at 0, 26, 52 and 78 m along the block, in the margin 1 m from the
                // road's edge.
                Vector3 at = origin + Vector3{t * usable / 3, 0, -3};
                Part(city, "Trunk", trunk, lit, at + Vector3{0, 1, 0});
                Part(city, "Crown", crown, lit, at + Vector3{0, 2.6f, 0});
                ++n.trees;
            }
        }
    // Must follow the last static part and work on the city parent alone: cars and people are
    // created later, outside it, because they move.
    n.batches = StaticBatch::Combine(city, 100.0f).batches;

    // Cars: shared meshes, so each part of all 60 cars is one instanced draw.
    MeshPtr carBody = MeshBuilder::MakeBevelledBox({1.8f, 0.7f, 4.2f}, 0.15f);
    MeshPtr cabin = MeshBuilder::MakeBevelledBox({1.6f, 0.6f, 2.2f}, 0.12f);
    MeshBuilder wb;
    // The pale hub is 2 cm wider than the dark tyre, so it shows on both faces.
    wb.SetColor(Color::Hex(0x222222)).Cylinder({}, 0.33f, 0.25f, 12, Axis::X);
    wb.SetColor(Color::Hex(0xC8C8C8)).Cylinder({}, 0.18f, 0.27f, 8, Axis::X);
    MeshPtr wheel = wb.Build("Wheel");
    MeshPtr sign = MeshBuilder::MakeBox({0.6f, 0.2f, 0.3f}, UiPalette::taxiYellow);
    const Color paints[] = {UiPalette::taxiYellow, Color::Hex(0xE5413B), Color::Hex(0x3B8FD1),
                            Color::Hex(0xF2F2F2),  Color::Hex(0x2FA84F), Color::Hex(0x444A55)};
    Transform* firstCar = nullptr;
    for (int i = 0; i < 60; ++i) {
        GameObject* car = GameObject::Create("Car");
        auto* d = car->AddComponent<Driver>();
        // Radii repeat every 4 cars and centres every 9, so there are 36 different loops, and car
        // 36 shares the loop of car 0. The 37 m step in along starts such a pair at different
        // points.
        d->radius = 50.0f + (i % 4) * 100.0f;
        d->center = {(i % 3 - 1) * 100.0f, 0, ((i / 3) % 3 - 1) * 100.0f};
        d->along = i * 37.0f;
        d->speed = 8 + (i % 5);
        Part(car, "Body", carBody, lit, {0, 0.65f, 0}, {1, 1, 1}, paints[i % 6]);
        Part(car, "Cabin", cabin, lit, {0, 1.3f, -0.3f}, {1, 1, 1}, Color::Hex(0x8FB4D8));
        for (int w = 0; w < 4; ++w)
            Part(car, "Wheel", wheel, lit, {w % 2 ? 0.85f : -0.85f, 0.33f, w < 2 ? 1.3f : -1.3f});
        Part(car, "Sign", sign, lit, {0, 1.7f, -0.3f});
        if (!firstCar) firstCar = car->transform();
        ++n.cars;
    }
    // People: eleven parts each.
    MeshPtr head = MeshBuilder::MakeSphere(0.12f, 8, Color::Hex(0xE0B48A));
    MeshPtr torso = MeshBuilder::MakeBevelledBox({0.38f, 0.5f, 0.22f}, 0.05f);
    MeshPtr limb = MeshBuilder::MakeBevelledBox({0.12f, 0.4f, 0.12f}, 0.03f);
    for (int i = 0; i < 100; ++i) {
        GameObject* p = GameObject::Create("Person");
        auto* w = p->AddComponent<Walker>();
        // One person per block, as i runs through all 100 pairs of bx and bz.
        int bx = i % kBlocks, bz = (i / kBlocks) % kBlocks;
        w->origin = {-extent / 2 + bx * kBlock + 40, 0, -extent / 2 + bz * kBlock + kRoad / 2 + 1.5f};
        // Different starting phases keep people from moving in step.
        w->phase = static_cast<float>(i);
        Part(p, "Head", head, lit, {0, 1.62f, 0});
        Part(p, "Torso", torso, lit, {0, 1.2f, 0}, {1, 1, 1}, paints[(i + 2) % 6]);
        Part(p, "Hips", torso, lit, {0, 0.9f, 0}, {1, 0.3f, 1}, Color::Hex(0x34495E));
        for (int l = 0; l < 4; ++l) {
            bool arm = l < 2;
            // An empty pivot at the shoulder or hip. Both limb pieces hang below it, so turning
            // the joint swings the whole arm or leg.
            GameObject* joint = GameObject::Create("Joint", p);
            joint->transform()->SetLocalPosition(
                {(l % 2 ? 0.12f : -0.12f) * (arm ? 2.0f : 1.0f), arm ? 1.42f : 0.85f, 0});
            Part(joint, "Upper", limb, lit, {0, -0.2f, 0}, {1, 1, 1},
                 arm ? paints[(i + 2) % 6] : Color::Hex(0x34495E));
            Part(joint, "Lower", limb, lit, {0, -0.55f, 0.03f}, {0.9f, 0.85f, 0.9f},
                 arm ? Color::Hex(0xE0B48A) : Color::Hex(0x222222));
            w->limbs.push_back(joint->transform());
        }
        ++n.people;
    }

    Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    cam->fieldOfView = 60;
    cam->gameObject()->AddComponent<Follow>()->target = firstCar;

    // HUD as art.md lays it out.
    Canvas* hud = UiFactory::CreateCanvas("HUD");
    GameObject* h = hud->gameObject();
    // Counts one widget per factory call, however many objects the call makes, and passes the
    // pointer through so the result can still be used in place.
    auto count = [&](auto* w) {
        ++n.widgets;
        return w;
    };
    count(
        UiFactory::Badge(h, "Coins", "Coin", "12,450", UiRect::At(UiAnchor::TopLeft, {40, -30}, {300, 84})));
    count(UiFactory::Badge(h, "Xp", "Star", "Lv 7", UiRect::At(UiAnchor::TopLeft, {360, -30}, {240, 84})));
    count(UiFactory::Label(h, "02:45", UiRect::At(UiAnchor::Top, {0, -30}, {300, 90}), 64, UiPalette::white,
                           TextAnchor::MiddleCenter, true, "Timer"));
    count(UiFactory::Panel(h, UiRect::At(UiAnchor::TopRight, {-30, -30}, {320, 320}),
                           Color::Hex(0x26303C, 0.85f), "Minimap"));
    Image* fare = count(UiFactory::Panel(h, UiRect::At(UiAnchor::TopRight, {-30, -370}, {320, 130}),
                                         UiPalette::panel, "Fare"));
    // Parented to the fare panel rather than the canvas, so the fill rectangle is that panel's.
    count(UiFactory::Label(fare->gameObject(), "Fare  $ 36", UiRect::Fill(16), 36, UiPalette::ink,
                           TextAnchor::MiddleCenter, true));
    count(UiFactory::NeedleGauge(h, "Fuel", UiRect::At(UiAnchor::Bottom, {-150, 30}, {220, 220}), "Fuel"));
    count(UiFactory::NeedleGauge(h, "Damage", UiRect::At(UiAnchor::Bottom, {150, 30}, {220, 220}), "Wrench"));
    count(UiFactory::RingGauge(h, "Stop", UiRect::Center({220, 220}), UiPalette::accentGreen))
        ->SetFillAmount(0.6f);
    count(UiFactory::IconButton(h, "Left", "ArrowLeft",
                                UiRect::At(UiAnchor::BottomLeft, {60, 60}, {190, 190})));
    count(UiFactory::IconButton(h, "Right", "ArrowRight",
                                UiRect::At(UiAnchor::BottomLeft, {290, 60}, {190, 190})));
    count(UiFactory::IconButton(h, "Brake", "ArrowDown",
                                UiRect::At(UiAnchor::BottomRight, {-290, 60}, {190, 190})));
    count(
        UiFactory::IconButton(h, "Gas", "ArrowUp", UiRect::At(UiAnchor::BottomRight, {-60, 60}, {190, 230})));
    count(UiFactory::IconButton(h, "PauseButton", "Pause",
                                UiRect::At(UiAnchor::TopLeft, {40, -140}, {110, 110})));
    count(UiFactory::IconButton(h, "CameraButton", "Camera",
                                UiRect::At(UiAnchor::TopLeft, {170, -140}, {110, 110})));
    count(UiFactory::Icon(h, "FaceHappy", UiRect::At(UiAnchor::TopRight, {-360, -40}, {90, 90})));
    count(UiFactory::Label(h, "Take me to the station, please!",
                           UiRect::At(UiAnchor::Bottom, {0, 290}, {1100, 70}), 36, UiPalette::white,
                           TextAnchor::MiddleCenter, false, "Subtitle"));
    count(UiFactory::MakeButton(h, "HornButton", "HORN",
                                UiRect::At(UiAnchor::BottomRight, {-60, 320}, {240, 110}),
                                ButtonStyle::Secondary));
    return n;
}

}  // namespace benchcity
