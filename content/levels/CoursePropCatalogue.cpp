/*
 * Models the props and pick-ups in code as vertex-coloured meshes and wraps them in templates that
 * add material, tag and collider. Get assembles the catalogue once: it walks Shapes, and each
 * prop's template function fetches its mesh through Mesh, which caches what BuildMesh makes, and
 * adds a solid box of the listed size. Coins, nitro canisters and the road piece take their meshes
 * from PickupMesh instead. Supply gives the same shared meshes and materials to ChangeLevels. The
 * box sizes are written by hand beside the meshes, so a change to a model's dimensions needs a
 * matching change in Shapes.
 */
#include "content/levels/CoursePropCatalogue.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/ChangeLevels.h"

namespace content {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

const Color kOrange = Color::Hex(0xFF7A1A), kWhite = Color::Hex(0xF2F2F2), kRed = Color::Hex(0xE5413B);
const Color kConcrete = Color::Hex(0xC9C6BE), kDark = Color::Hex(0x2B2F36), kYellow = Color::Hex(0xFFCF3F);
const Color kWood = Color::Hex(0xB07A45), kWoodDark = Color::Hex(0x7A5030), kWoodLight = Color::Hex(0xC99A62);
const Color kContainerYellow = Color::Hex(0xEAB42A), kContainerGreen = Color::Hex(0x3E8F5A);

// A cone of stacked rings on a square foot: low-poly, reads well from the chase camera.
void Cone(MeshBuilder& b, float base, float height, int rings, Color body, Color band) {
    b.SetColor(kDark).BevelledBox({0, 0.02f, 0}, {base, 0.04f, base}, 0.01f);
    // The rings share the height above the foot. For SimpleCone, 0.75 high with 3 rings, each is
    // 0.23 tall and the top one ends at exactly 0.75.
    const float h = (height - 0.06f) / rings;
    for (int i = 0; i < rings; ++i) {
        // Radius taken at the middle of the ring, tapering to 15 per cent of the foot's half width
        // at the tip. For SimpleCone it runs from about 0.21 at the bottom ring to 0.07 at the
        // top.
        const float r = 0.5f * base * (1.0f - (i + 0.5f) / rings * 0.85f);
        b.SetColor(i % 2 == 1 ? band : body).Cylinder({0, 0.06f + h * (i + 0.5f), 0}, r, h, 12);
    }
}

// Both containers share this model and differ only in paint; ribs and end panel are darkened from
// it. The long side runs along X and the base rests at y = 0.
void Container(MeshBuilder& b, Color paint) {
    const Vector3 size{6.1f, 2.6f, 2.45f};
    b.SetColor(paint).BevelledBox({0, size.y / 2, 0}, size, 0.05f);
    const Color rib = Color::Lerp(paint, Color::black(), 0.22f);
    // Eleven ribs 0.55 apart run from x = -2.75 to 2.75. Each is one box through the whole body,
    // 0.06 deeper than it, so it shows 0.03 on either side.
    for (int i = 0; i < 11; ++i)  // corrugation ribs down both long sides
        b.SetColor(rib).Box({-2.75f + i * 0.55f, size.y / 2, 0}, {0.12f, size.y - 0.2f, size.z + 0.06f});
    // A panel on the +X end only, standing 0.05 proud of the body, so the two ends of a container
    // look different.
    b.SetColor(Color::Lerp(paint, Color::black(), 0.4f))
        .Box({size.x / 2 + 0.02f, size.y / 2, 0}, {0.06f, size.y - 0.3f, size.z - 0.3f});
}

// Builds a mesh by its mesh name, which is case-sensitive and not always the prop name: " Walls"
// is built as "walls". An unknown name gives null. Models stand on y = 0 around the origin, which
// is what lets the colliders sit with their base at the root.
engine::MeshPtr BuildMesh(const std::string& name) {
    MeshBuilder b;
    if (name == "SimpleCone") {
        Cone(b, 0.5f, 0.75f, 3, kOrange, kWhite);
    } else if (name == "RoundCone") {
        Cone(b, 0.6f, 0.45f, 2, kOrange, kWhite);
        b.SetColor(kOrange).Sphere({0, 0.5f, 0}, 0.14f, 10);
    } else if (name == "LongColorCone") {
        Cone(b, 0.45f, 1.1f, 5, kRed, kWhite);
    } else if (name == "ConeLong") {
        b.SetColor(kDark).BevelledBox({0, 0.04f, 0}, {0.34f, 0.08f, 0.34f}, 0.01f);
        // Four bands of 0.23 on a foot 0.08 high bring the top to 1.0, the height listed in
        // Shapes.
        for (int i = 0; i < 4; ++i)
            b.SetColor(i % 2 ? kWhite : kOrange)
                .Cylinder({0, 0.08f + 0.23f * (i + 0.5f), 0}, 0.07f, 0.23f, 10);
    } else if (name == "BarrierCement") {
        // The foot reaches 0.36 and the narrower upper block starts at 0.35, so they overlap
        // slightly and leave no gap. The top comes to 0.85, as in Shapes.
        b.SetColor(kConcrete).BevelledBox({0, 0.18f, 0}, {2.0f, 0.36f, 0.6f}, 0.04f);
        b.SetColor(kConcrete).BevelledBox({0, 0.6f, 0}, {2.0f, 0.5f, 0.3f}, 0.04f);
        for (int i = 0; i < 4; ++i)  // hazard stripes on both faces
            b.SetColor(i % 2 ? kWhite : kRed).Box({-0.75f + 0.5f * i, 0.62f, 0}, {0.5f, 0.2f, 0.32f});
    } else if (name == "WoodenCrate" || name == "WoodenCrate1") {
        const bool big = name == "WoodenCrate";
        const float s = big ? 1.2f : 0.9f;
        const Color face = big ? kWood : kWoodLight;
        // The body is 4 per cent smaller than the crate, so the posts and rails stand out from it
        // as a frame.
        b.SetColor(face).Box({0, s / 2, 0}, {s * 0.96f, s * 0.96f, s * 0.96f});
        for (int x = -1; x <= 1; x += 2)
            for (int z = -1; z <= 1; z += 2)  // the frame's corner posts
                b.SetColor(kWoodDark).Box({x * s * 0.45f, s / 2, z * s * 0.45f}, {s * 0.12f, s, s * 0.12f});
        // Two slabs, one at the bottom and one at the top, each 0.12 of the edge thick. Their
        // centres at 0.06 and 0.94 make the outer faces land on 0 and on the full height.
        for (int y = 0; y <= 1; ++y)
            b.SetColor(kWoodDark).Box({0, s * (0.06f + 0.88f * y), 0}, {s, s * 0.12f, s});
        b.SetColor(kWoodDark).Box({0, s / 2, 0}, {s * 1.01f, s * 0.1f, s * 1.01f});
    } else if (name == "Dhool") {
        // The hoops below are 0.01 wider in radius than the barrel, so they are not hidden inside
        // it.
        b.SetColor(Color::Hex(0x2F6FB8)).Cylinder({0, 0.475f, 0}, 0.35f, 0.95f, 16);
        for (float y : {0.08f, 0.33f, 0.62f, 0.87f}) b.SetColor(kDark).Cylinder({0, y, 0}, 0.36f, 0.05f, 16);
    } else if (name == "ContinerYellow") {
        Container(b, kContainerYellow);
    } else if (name == "ContinerGreen") {
        Container(b, kContainerGreen);
    } else if (name == "RoadBump") {
        // Eight blocks half a metre wide, centred from -1.75 to 1.75, fill the 4 metres given in
        // Shapes with alternating colours.
        for (int i = 0; i < 8; ++i)
            b.SetColor(i % 2 ? kDark : kYellow)
                .BevelledBox({-1.75f + 0.5f * i, 0.06f, 0}, {0.5f, 0.12f, 0.7f}, 0.04f);
    } else if (name == "Baloon") {
        // Three balloons tied to one point, floating over it on their strings.
        const struct {
            Vector3 at;
            Color colour;
        } balloons[] = {{{0, 2.6f, 0}, kRed},
                        {{0.55f, 2.3f, 0.2f}, kYellow},
                        {{-0.5f, 2.2f, -0.2f}, Color::Hex(0x2F7FE0)}};
        for (const auto& balloon : balloons) {
            b.SetColor(balloon.colour).Sphere(balloon.at, 0.42f, 12);
            b.SetColor(balloon.colour).Cylinder(balloon.at - Vector3{0, 0.45f, 0}, 0.07f, 0.1f, 6);
            // Middle of the string, which runs from the origin to a point 0.5 below the balloon's
            // centre, where the knot ends. For the balloon at 2.6 the string is 2.1 long and its
            // middle is at 1.05.
            const Vector3 mid = balloon.at * 0.5f - Vector3{0, 0.25f, 0};
            // A cylinder stands along Y by default, so this turns it to point from the tie point
            // towards the balloon.
            b.SetTransform(
                engine::Matrix4x4::TRS(mid,
                                       engine::Quaternion::FromToRotation(
                                           Vector3::up(), (balloon.at - Vector3{0, 0.5f, 0}).normalized()),
                                       Vector3::one()));
            b.SetColor(kWhite).Cylinder({0, 0, 0}, 0.015f, (balloon.at - Vector3{0, 0.5f, 0}).magnitude(), 4);
            // The transform stays set on the builder, so it is put back to identity. Otherwise the
            // next balloon and the weight would be placed in the string's space.
            b.SetTransform(engine::Matrix4x4::identity());
        }
        b.SetColor(kDark).Box({0, 0.05f, 0}, {0.2f, 0.1f, 0.2f});
    } else if (name == "Fans") {
        // A big wind fan on a stand, the kind that lines a stunt show: pole, hub and three blades.
        b.SetColor(kDark).Cylinder({0, 1.6f, 0}, 0.09f, 3.2f, 8);
        b.SetColor(kDark).BevelledBox({0, 0.05f, 0}, {0.9f, 0.1f, 0.9f}, 0.02f);
        b.SetColor(kWhite).Cylinder({0, 3.3f, 0.12f}, 0.22f, 0.3f, 12, engine::Axis::Z);
        for (int i = 0; i < 3; ++i) {
            // The transform's origin is the hub, so each blade is modelled upright from 0.1 to 1.4
            // above it and then turned by 0, 120 or 240 degrees about Z.
            b.SetTransform(engine::Matrix4x4::TRS(
                {0, 3.3f, 0.3f}, engine::Quaternion::Euler(0, 0, 120.0f * i), Vector3::one()));
            b.SetColor(i == 0 ? kRed : kYellow).BevelledBox({0, 0.75f, 0}, {0.32f, 1.3f, 0.05f}, 0.01f);
            b.SetTransform(engine::Matrix4x4::identity());
        }
    } else if (name == "walls") {
        b.SetColor(Color::Hex(0xD9CFC0)).BevelledBox({0, 0.6f, 0}, {4.0f, 1.2f, 0.4f}, 0.03f);
        b.SetColor(kRed).Box({0, 1.15f, 0}, {4.02f, 0.1f, 0.42f});
    } else {
        return nullptr;
    }
    return b.Build(name);
}

// The pick-ups and the designer's road piece.
engine::MeshPtr PickupMesh(const std::string& name) {
    // A cache apart from the one in Mesh, since these names are not known to BuildMesh.
    static std::map<std::string, engine::MeshPtr> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    MeshBuilder b;
    if (name == "Coin") {
        // The disc faces along Z and is centred on the root, not standing on it. The smaller inner
        // disc is thicker, so it shows 0.02 on both faces.
        b.SetColor(Color::Hex(0xFFC21A)).Cylinder({0, 0, 0}, 0.55f, 0.12f, 20, engine::Axis::Z);
        b.SetColor(Color::Hex(0xFFE07A)).Cylinder({0, 0, 0}, 0.36f, 0.16f, 20, engine::Axis::Z);
    } else if (name == "NitroCanister") {
        b.SetColor(Color::Hex(0x2F7FE0)).Cylinder({0, 0.65f, 0}, 0.32f, 1.0f, 16);
        b.SetColor(kWhite).Cylinder({0, 0.75f, 0}, 0.33f, 0.18f, 16);
        b.SetColor(kRed).Cylinder({0, 1.22f, 0}, 0.2f, 0.14f, 12);
        b.SetColor(Color::Hex(0x50555C)).Cylinder({0, 1.34f, 0}, 0.08f, 0.12f, 8);
    } else {
        // The fallback branch: any name other than the two above gets the road piece. The slab's
        // top is at y = 0, and the asphalt and edge lines rise 0.01 and 0.022 above it, so the
        // surfaces do not flicker against each other.
        b.SetColor(Color::Hex(0x8E8A82)).BevelledBox({0, -0.25f, 5}, {8, 0.5f, 10}, 0.05f);
        b.SetColor(Color::Hex(0x3A3D42)).Box({0, -0.01f, 5}, {7.9f, 0.04f, 10});
        for (float x : {-3.65f, 3.65f}) b.SetColor(kWhite).Box({x, 0.012f, 5}, {0.15f, 0.02f, 10});
    }
    return cache[name] = b.Build(name);
}

// Gives a root its mesh and the shared "Props" material. It adds no collider, so each template
// decides for itself whether it is solid, a trigger or neither.
void Dress(engine::GameObject& root, engine::MeshPtr mesh) {
    root.AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    root.AddComponent<engine::MeshRenderer>()->SetMaterial(CoursePropCatalogue::Material("Props"));
}

// Links a catalogue name to its mesh name, because the two can differ, and to its collider size.
struct PropShape {
    const char* mesh;
    Vector3 size;  // of the solid box, metres; its base at the point
};

// Keyed by the names used in course files, including the leading spaces of " RoadBump" and "
// Walls". A height of zero means no collider, which Get tests for.
const std::map<std::string, PropShape>& Shapes() {
    static const std::map<std::string, PropShape> shapes = {
        {"SimpleCone", {"SimpleCone", {0.5f, 0.75f, 0.5f}}},
        {"RoundCone", {"RoundCone", {0.6f, 0.62f, 0.6f}}},
        {"LongColorCone", {"LongColorCone", {0.45f, 1.1f, 0.45f}}},
        {"ConeLong", {"ConeLong", {0.34f, 1.0f, 0.34f}}},
        {"BarrierCement", {"BarrierCement", {2.0f, 0.85f, 0.6f}}},
        {"WoodenCrate", {"WoodenCrate", {1.2f, 1.2f, 1.2f}}},
        {"WoodenCrate1", {"WoodenCrate1", {0.9f, 0.9f, 0.9f}}},
        {"Dhool", {"Dhool", {0.7f, 0.95f, 0.7f}}},
        {"ContinerYellow", {"ContinerYellow", {6.1f, 2.6f, 2.45f}}},
        {"ContinerGreen", {"ContinerGreen", {6.1f, 2.6f, 2.45f}}},
        {" RoadBump", {"RoadBump", {4.0f, 0.12f, 0.7f}}},
        {" Walls", {"walls", {4.0f, 1.2f, 0.4f}}},
        {"Baloon", {"Baloon", {0, 0, 0}}},  // dressing: no collider
    };
    return shapes;
}

}  // namespace

// Builds each mesh on first request and then shares it between callers, so altering a returned
// mesh would alter every prop that uses it. A null result for an unknown name is not cached.
engine::MeshPtr CoursePropCatalogue::Mesh(const std::string& meshName) {
    static std::map<std::string, engine::MeshPtr> cache;
    auto it = cache.find(meshName);
    if (it != cache.end()) return it->second;
    engine::MeshPtr m = BuildMesh(meshName);
    if (m) cache[meshName] = m;
    return m;
}

// Returns the same material object on each call, so a change to one shows on whatever shares it. A
// name other than these two gives null.
engine::MaterialPtr CoursePropCatalogue::Material(const std::string& materialName) {
    // Both are plain lit materials over the meshes' own vertex colours; the
    // yellow container's keeps its own name, as the designer's conversion gives it.
    static const engine::MaterialPtr props = std::make_shared<engine::Material>("Props");
    static const engine::MaterialPtr container = std::make_shared<engine::Material>("ContinerGree");
    if (materialName == "Props") return props;
    if (materialName == "ContinerGree") return container;
    return nullptr;
}

// Returns zero both for an unknown name and for the balloons, so a zero size alone does not show
// that a prop is missing.
engine::Vector3 CoursePropCatalogue::Size(const std::string& propName) {
    auto it = Shapes().find(propName);
    return it == Shapes().end() ? Vector3::zero() : it->second.size;
}

// Fills the conversion's tables for each row of ChangeLevels::Table(). A row whose mesh or
// material name is not known here ends up with a null entry.
void CoursePropCatalogue::Supply(ChangeLevels& conversion) {
    for (const ChangeLevels::Row& row : ChangeLevels::Table()) {
        conversion.meshes[row.mesh] = Mesh(row.mesh);
        conversion.materials[row.material] = Material(row.material);
    }
}

// Assembled on the first call, which the language guards for a local static, and shared from then
// on. The result is const because all callers hold the same catalogue.
std::shared_ptr<const Stuntprefabs> CoursePropCatalogue::Get() {
    static const std::shared_ptr<const Stuntprefabs> catalogue = [] {
        auto c = std::make_shared<Stuntprefabs>();
        // The map is sorted, so AllProps comes out in name order, with the two names that start
        // with a space first.
        for (const auto& [name, shape] : Shapes()) {
            const std::string meshName = shape.mesh;
            const Vector3 size = shape.size;
            // The materials the designer's conversion gives: the yellow container's own, "Props" for the
            // rest.
            const bool yellowContainer = meshName == "ContinerYellow";
            // The function captures copies of the mesh name, size and material choice, so it does
            // not depend on this loop's locals when a prop is created later.
            c->AllProps.push_back(Props{name, engine::MakeTemplate(name, [=](engine::GameObject& root) {
                                            root.AddComponent<engine::MeshFilter>()->mesh = Mesh(meshName);
                                            auto* r = root.AddComponent<engine::MeshRenderer>();
                                            r->SetMaterial(
                                                Material(yellowContainer ? "ContinerGree" : "Props"));
                                            if (size.y <= 0) return;  // dressing, not solid
                                            auto* box = root.AddComponent<engine::BoxCollider>();
                                            box->SetSize(size);
                                            // Lifts the box by half its height so that its base is
                                            // at the root: a crate of 1.2 gets its centre at 0.6.
                                            box->SetCenter({0, size.y / 2, 0});
                                        })});
        }
        // Runs after the list is complete and points the two named slots at templates already in
        // it, so a barrier taken either way is the same template.
        for (const Props& p : c->AllProps) {
            if (p.Name == "BarrierCement") c->IronBarrier = p.props;
            if (p.Name == "Baloon") c->Baloon = p.props;
        }
        c->Coins = engine::MakeTemplate("Coin", [](engine::GameObject& root) {
            root.SetTag("coin");
            Dress(root, PickupMesh("Coin"));
            auto* sphere = root.AddComponent<engine::SphereCollider>();
            // Wider than the drawn coin, whose radius is 0.55, so a car collects it without having
            // to hit the disc itself.
            sphere->SetRadius(1.0f);
            sphere->SetIsTrigger(true);
        });
        c->Nitro = engine::MakeTemplate("NitroCanister", [](engine::GameObject& root) {
            root.SetTag("Nitor");
            Dress(root, PickupMesh("NitroCanister"));
            auto* box = root.AddComponent<engine::BoxCollider>();
            // Also larger than the model, which is about 0.66 across and 1.4 high. As a trigger it
            // detects the car without stopping it.
            box->SetSize({1.6f, 2.0f, 1.6f});
            box->SetCenter({0, 1.0f, 0});
            box->SetIsTrigger(true);
        });
        // Has a mesh but no collider, so cars pass through it. It is also missing from Shapes, so
        // Size gives zero for it and a course file cannot place it as a prop.
        c->Fans = engine::MakeTemplate("Fans", [](engine::GameObject& root) { Dress(root, Mesh("Fans")); });
        c->StraightRoad = engine::MakeTemplate("StraightRoad", [](engine::GameObject& root) {
            // Ten metres of course road, its top at the root, running along +Z from it.
            Dress(root, PickupMesh("StraightRoad"));
            auto* box = root.AddComponent<engine::BoxCollider>();
            box->SetSize({8, 0.5f, 10});
            // Lines the solid slab up with the mesh: the top at y = 0 and z from 0 to 10, so
            // pieces set 10 metres apart along Z meet end to end.
            box->SetCenter({0, -0.25f, 5});
        });
        return std::shared_ptr<const Stuntprefabs>(std::move(c));
    }();
    return catalogue;
}

}  // namespace content
