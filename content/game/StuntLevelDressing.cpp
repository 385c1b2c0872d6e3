/*
 * Models a stunt level's scenery from coloured bevelled boxes and returns the pieces in one
 * struct. Each helper builds around its own origin, with the usual ground level at y = 0.
 * BuildStuntLevelDressing then moves the arch, sparks and shelter to offsets turned by the start
 * heading. The finish flags and the ring of buildings stay at the origin and are returned
 * inactive.
 */
#include "content/game/StuntLevelDressing.h"

#include <cmath>

#include "content/visuals/Visuals.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;

// `at` is the centre of the box in the parent's space, so a box standing on the ground needs a y
// of half its height.
GameObject* Block(const std::string& name, GameObject* parent, const Vector3& size, const Vector3& at,
                  Color color) {
    GameObject* go = GameObject::Create(name, parent);
    AddMesh(go, MeshBuilder::MakeBevelledBox(size, 0.06f), color);
    go->transform()->SetLocalPosition(at);
    return go;
}

// The post tops stay at 6 while `drop` lengthens them downwards. With a drop of 4 they are 10 tall
// and centred at y = 1, so they span -4 to 6.
GameObject* StartArch(float drop) {
    GameObject* arch = GameObject::Create("StartPoint");
    const float tall = 6.0f + drop;
    for (float x : {-6.0f, 6.0f})
        Block("Post", arch, {0.6f, tall, 0.6f}, {x, 6.0f - tall * 0.5f, 0}, Color::Hex(0xF2F2F2));
    Block("Banner", arch, {12.6f, 1.4f, 0.4f}, {0, 6.2f, 0}, Color::Hex(0xFFC21A));
    // A checker band across the banner.
    for (int i = 0; i < 12; ++i)
        Block("Check", arch, {0.5f, 0.5f, 0.45f}, {-5.5f + i * 1.0f, 6.2f + (i % 2 ? 0.3f : -0.3f), 0},
              Color::Hex(0x2B2F36));
    return arch;
}

// The flags hang inwards from their poles: the left pole is at -2.5 and its flag is centred at
// -1.95, with the right side mirrored.
GameObject* FinishFlags() {
    GameObject* end = GameObject::Create("EndPoint");
    for (float x : {-2.5f, 2.5f}) {
        Block("Pole", end, {0.15f, 3.2f, 0.15f}, {x, 1.6f, 0}, Color::Hex(0xF2F2F2));
        Block("Flag", end, {1.0f, 0.7f, 0.05f}, {x + (x < 0 ? 0.55f : -0.55f), 2.8f, 0},
              Color::Hex(0x35C46A));
    }
    end->SetActive(false);
    return end;
}

GameObject* BusShelter(float drop) {
    GameObject* stop = GameObject::Create("PessangerBusPoint");
    Block("Pad", stop, {5.0f, 0.3f, 3.0f}, {0, -0.15f, 0.2f}, Color::Hex(0xB9B4AA));
    // The column hangs from ground level down to -drop. For drops of 0.5 or less it is left out
    // and the pad stands alone.
    if (drop > 0.5f) Block("Column", stop, {1.0f, drop, 1.0f}, {0, -drop * 0.5f, 0.2f}, Color::Hex(0x8A8F98));
    Block("Roof", stop, {4.0f, 0.2f, 1.8f}, {0, 2.6f, 0}, Color::Hex(0x3B8FD1));
    Block("Back", stop, {4.0f, 2.4f, 0.1f}, {0, 1.3f, 0.85f}, Color::Hex(0xC9D6E3, 0.8f));
    Block("Bench", stop, {3.0f, 0.15f, 0.5f}, {0, 0.5f, 0.5f}, Color::Hex(0xB9B4AA));
    Block("Sign", stop, {0.1f, 3.0f, 0.1f}, {2.3f, 1.5f, -0.6f}, Color::Hex(0xF2F2F2));
    Block("SignPlate", stop, {0.7f, 0.7f, 0.08f}, {2.3f, 3.1f, -0.6f}, Color::Hex(0xFFC21A));
    return stop;
}

// A ring of low-rise blocks in the pastel set round the lot, with darker window bands.
GameObject* ParkingBuildings() {
    static constexpr unsigned kPastels[] = {0xE8D3B9, 0xC9D6E3, 0xE4C1B4, 0xD6E2C3,
                                            0xBFC7D5, 0xEAD9A0, 0xD9B8C4, 0xC4D4CC};
    GameObject* ring = GameObject::Create("ParkingBuildings");
    constexpr int kCount = 18;
    constexpr float kRadius = 150.0f;
    for (int i = 0; i < kCount; ++i) {
        const float a = i * 6.2831853f / kCount;
        // Sizes come from the index, so each build gives the same ring. Building 4 has 3 + 28 % 6
        // = 7 floors, making it 21 high, and is 22 + 2 * 6 = 34 wide.
        const float floors = 3.0f + static_cast<float>((i * 7) % 6);
        const float h = floors * 3.0f, w = 22.0f + static_cast<float>((i * 5) % 3) * 6.0f;
        GameObject* b = GameObject::Create("Building", ring);
        b->transform()->SetPosition({std::sin(a) * kRadius, 0, std::cos(a) * kRadius});
        // The angle is in radians for the sine and cosine but is needed in degrees here. Using the
        // same angle for both turns each building with its place on the ring.
        b->transform()->SetEulerAngles({0, a * 57.29578f, 0});
        const Color wall = Color::Hex(kPastels[i % 8]);
        Block("Body", b, {w, h, 16.0f}, {0, h * 0.5f, 0}, wall);
        // One band per floor, 3 units apart. Bands are 16.1 deep against the body's 16, so they
        // stand out 0.05 on each face instead of coinciding with the wall.
        for (int f = 0; f < static_cast<int>(floors); ++f)
            Block("Windows", b, {w * 0.86f, 1.1f, 16.1f}, {0, 1.8f + f * 3.0f, 0},
                  Color(wall.r * 0.55f, wall.g * 0.58f, wall.b * 0.65f, 1.0f));
    }
    ring->SetActive(false);
    return ring;
}

}  // namespace

StuntLevelDressing BuildStuntLevelDressing(const Vector3& start, float heading, float drop) {
    StuntLevelDressing d;
    const engine::Quaternion facing = engine::Quaternion::Euler(0, heading, 0);
    // A little behind the start line, so the car sets off from under it.
    d.startPoint = StartArch(drop);
    d.startPoint->transform()->SetPositionAndRotation(start + facing * Vector3{0, 0, -2.0f}, facing);
    GameObject* sparks = GameObject::Create("StuntLevelStartEffect");
    // Just above the arch's banner, whose top edge is at 6.2 + 0.7 = 6.9.
    sparks->transform()->SetPosition(start + facing * Vector3{0, 7.0f, -2.0f});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    ps->ApplyPreset(engine::ParticlePreset::Sparks);
    // Set after the preset, so that applying the preset cannot replace these colours.
    ps->settings.palette = {Color::Hex(0xFFC21A), Color::Hex(0xFFE07A), Color::white()};
    d.startEffect = sparks;
    d.endPoint = FinishFlags();
    d.busPoint = BusShelter(drop);
    d.busPoint->transform()->SetPositionAndRotation(start + facing * Vector3{-9.0f, 0, -4.0f}, facing);
    d.parkingBuildings = ParkingBuildings();
    return d;
}

}  // namespace content
