#include "content/templates/CarLooks.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Transform;
using engine::Vector3;

namespace {

const Color kGlass = Color::Hex(0x3C5A78);
const Color kTyre = Color::Hex(0x24262A);
const Color kHub = Color::Hex(0xC9CDD3);
const Color kChrome = Color::Hex(0xD8DCE2);
const Color kHeadLamp = Color::Hex(0xFFF7D6);
const Color kTailLamp = Color::Hex(0xE5413B);
const Color kSign = Color::Hex(0xFFF2B0);

GameObject* ChildNamed(GameObject& parent, const std::string& name, const Vector3& local) {
    if (Transform* t = parent.transform()->Find(name)) return t->gameObject();
    GameObject* go = GameObject::Create(name, &parent);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent.layer());
    return go;
}

// A mesh Dress made, kept so the next vehicle of the same look reuses it.
struct Baked {
    std::string parent;  // name of the root's child it hangs on
    std::string name;
    engine::MeshPtr mesh;
    Color emission;
};
std::vector<Baked>* recording = nullptr;

GameObject* Attach(GameObject& parent, const std::string& name, engine::MeshPtr mesh, engine::Shading shading,
                   Color emission) {
    GameObject* go = GameObject::Create(name, &parent);
    go->SetLayer(parent.layer());
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMaterial(std::make_shared<engine::Material>(name, Color::white(), shading));
    if (emission.r > 0 || emission.g > 0 || emission.b > 0) r->material()->emission = emission;
    return go;
}

// One renderer drawing a vertex-coloured mesh; the material stays white so
// the colours baked into the mesh show as they are.
GameObject* Look(GameObject& parent, const std::string& name, const MeshBuilder& mb,
                 engine::Shading shading = engine::Shading::Lit, Color emission = Color::black()) {
    engine::MeshPtr mesh = mb.Build(name);
    if (recording) recording->push_back({parent.name(), name, mesh, emission});
    return Attach(parent, name, std::move(mesh), shading, emission);
}

std::string LookKey(const engine::VehicleDescriptor& d, CarKind kind, const CarPaint& p) {
    char buf[512];
    auto hex = [](const Color& c) { return c.ToRGBA8(); };
    std::snprintf(buf, sizeof buf, "%d|%g %g %g|%g|%g|%g %g %g|%g|%g %g %g %g|%d|%x %x %x %x|%d %d",
                  int(kind), d.bodySize.x, d.bodySize.y, d.bodySize.z, d.bodyClearance, d.bodyOffsetZ,
                  d.cabinSize.x, d.cabinSize.y, d.cabinSize.z, d.cabinOffsetZ, d.wheelRadius, d.wheelBase,
                  d.frontTrack, d.rearTrack, int(d.threeWheels), hex(p.body), hex(p.roof), hex(p.trim),
                  hex(p.stripe), int(p.checkers), int(p.roofSign));
    return buf;
}

// Chequered band of `rows` x `cols` squares on the outside of a side at x.
void Checkers(MeshBuilder& mb, float x, float y, float z0, float z1, float square, int rows) {
    const int cols = std::max(1, static_cast<int>((z1 - z0) / square));
    const float step = (z1 - z0) / cols;
    const float dir = x < 0 ? -1.0f : 1.0f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            mb.SetColor((r + c) % 2 ? Color::Hex(0x1E1F22) : Color::Hex(0xF4F4F0));
            mb.Box({x + dir * 0.01f, y + r * square, z0 + (c + 0.5f) * step}, {0.02f, square, step});
        }
}

void Wheel(GameObject& wheel, float radius, bool rickshaw) {
    MeshBuilder mb;
    // Wheels spin about their x axis: the cylinders lie along X.
    mb.SetTransform(
        engine::Matrix4x4::TRS(Vector3::zero(), engine::Quaternion::Euler(0, 0, 90), Vector3::one()));
    mb.SetColor(kTyre).Cylinder({}, radius, rickshaw ? 0.14f : 0.24f, 18);
    mb.SetColor(kHub).Cylinder({}, radius * 0.55f, rickshaw ? 0.16f : 0.26f, 10);
    mb.SetColor(Color::Hex(0x7A7F87)).Cylinder({}, radius * 0.18f, rickshaw ? 0.18f : 0.28f, 6);
    Look(wheel, "Tyre", mb);
}

void CarBody(GameObject& body, GameObject& cabin, const engine::VehicleDescriptor& d, CarKind kind,
             const CarPaint& p) {
    const Vector3 s = d.bodySize;
    const float y0 = d.bodyClearance, yc = y0 + 0.5f * s.y, top = y0 + s.y;
    const float zc = d.bodyOffsetZ, front = zc + 0.5f * s.z, back = zc - 0.5f * s.z;
    const float hw = 0.5f * s.x;

    MeshBuilder mb;
    mb.SetColor(p.body).BevelledBox({0, yc + 0.05f, zc}, {s.x, s.y - 0.1f, s.z},
                                    kind == CarKind::VintageCab ? 0.2f : 0.12f);
    // Sills and bumpers in trim: a darker base so the body sits on the wheels.
    mb.SetColor(p.trim).BevelledBox({0, y0 + 0.08f, zc}, {s.x * 1.01f, 0.16f, s.z * 0.96f}, 0.04f);
    for (float z : {front, back}) {
        const float out = z > zc ? 0.06f : -0.06f;
        mb.SetColor(kind == CarKind::VintageCab ? kChrome : p.trim)
            .BevelledBox({0, y0 + 0.2f, z + out}, {s.x * 1.02f, 0.2f, 0.16f}, 0.05f);
    }
    // Grille and number plates.
    mb.SetColor(kind == CarKind::VintageCab ? kChrome : Color::Hex(0x1E1F22))
        .Box({0, yc, front + 0.01f}, {s.x * 0.42f, s.y * 0.28f, 0.03f});
    mb.SetColor(Color::Hex(0xF4F4F0)).Box({0, y0 + 0.32f, back - 0.08f}, {0.5f, 0.14f, 0.02f});
    for (float x : {-1.0f, 1.0f}) {
        mb.SetColor(kHeadLamp).Box({x * (hw - 0.28f), yc + 0.1f, front + 0.01f}, {0.34f, 0.14f, 0.04f});
        mb.SetColor(kTailLamp).Box({x * (hw - 0.24f), yc + 0.1f, back - 0.01f}, {0.3f, 0.16f, 0.04f});
        // Side band or checkers along the doors.
        if (p.checkers)
            Checkers(mb, x * hw, yc - 0.02f, back + 0.5f, front - 0.6f, 0.1f, 2);
        else if (p.stripe.a > 0)
            mb.SetColor(p.stripe).Box({x * (hw + 0.01f), yc, zc}, {0.02f, 0.08f, s.z * 0.8f});
        // Wheel arches as dark half-rings are too costly; dark blocks read the same from the chase camera.
        for (float az : {0.5f * d.wheelBase, -0.5f * d.wheelBase})
            mb.SetColor(Color::Hex(0x1A1B1E))
                .Box({x * (hw - 0.005f), d.wheelRadius + 0.05f, az}, {0.02f, 0.2f, d.wheelRadius * 2.3f});
        // Mirrors.
        mb.SetColor(p.trim).Box({x * (hw + 0.08f), top - 0.05f, zc + 0.25f * s.z}, {0.14f, 0.1f, 0.08f});
    }
    switch (kind) {
        case CarKind::VintageCab:
            // Flowing mudguards over the front wheels and a running board.
            for (float x : {-1.0f, 1.0f}) {
                mb.SetColor(p.trim).BevelledBox({x * (hw + 0.04f), d.wheelRadius * 1.5f, 0.5f * d.wheelBase},
                                                {0.3f, 0.12f, d.wheelRadius * 2.6f}, 0.05f);
                mb.SetColor(p.trim).Box({x * (hw + 0.05f), y0 + 0.02f, 0},
                                        {0.18f, 0.04f, d.wheelBase * 0.6f});
            }
            break;
        case CarKind::Sports:
            mb.SetColor(p.trim).Box({0, top + 0.12f, back + 0.15f}, {s.x * 0.9f, 0.05f, 0.28f});
            for (float x : {-0.6f, 0.6f})
                mb.SetColor(p.trim).Box({x, top + 0.05f, back + 0.15f}, {0.05f, 0.12f, 0.1f});
            break;
        default:
            break;
    }
    Look(body, "BodyLook", mb);

    const Vector3 c = d.cabinSize;
    if (c.x <= 0 || c.y <= 0 || c.z <= 0) return;
    MeshBuilder cb;
    const float cy = top + 0.5f * c.y, cz = d.cabinOffsetZ;
    // Tinted glass all round with painted pillars and a painted roof panel.
    cb.SetColor(kGlass).BevelledBox({0, cy, cz}, {c.x, c.y, c.z}, 0.1f);
    cb.SetColor(p.roof).BevelledBox({0, top + c.y + 0.02f, cz}, {c.x * 0.98f, 0.06f, c.z * 0.96f}, 0.03f);
    for (float x : {-1.0f, 1.0f})
        for (float z : {cz + 0.5f * c.z - 0.08f, cz, cz - 0.5f * c.z + 0.08f})
            cb.SetColor(p.roof).Box({x * (0.5f * c.x - 0.02f), cy, z}, {0.06f, c.y * 0.98f, 0.1f});
    if (kind == CarKind::Suv || kind == CarKind::Estate) {
        // Roof rails.
        for (float x : {-1.0f, 1.0f})
            cb.SetColor(Color::Hex(0x30343A))
                .Box({x * (0.5f * c.x - 0.1f), top + c.y + 0.09f, cz}, {0.05f, 0.06f, c.z * 0.85f});
    }
    Look(cabin, "CabinLook", cb);
    if (p.roofSign) {
        MeshBuilder sb;
        sb.SetColor(p.trim).Box({0, top + c.y + 0.08f, cz}, {0.75f, 0.06f, 0.32f});
        sb.SetColor(kSign).BevelledBox({0, top + c.y + 0.22f, cz}, {0.7f, 0.22f, 0.28f}, 0.04f);
        sb.SetColor(Color::Hex(0x1E1F22)).Box({0, top + c.y + 0.22f, cz}, {0.44f, 0.08f, 0.3f});
        Look(cabin, "RoofSign", sb, engine::Shading::Lit, Color::Hex(0x3A3210));
    }
}

// Open-sided three-wheeler: a pressed-steel front cowl with the handlebar
// behind it, a floor pan, a bench over the engine at the back and a canopy
// on posts.
void RickshawBody(GameObject& body, GameObject& cabin, const engine::VehicleDescriptor& d,
                  const CarPaint& p) {
    const Vector3 s = d.bodySize;
    const float y0 = d.bodyClearance, top = y0 + s.y;
    const float zc = d.bodyOffsetZ, front = zc + 0.5f * s.z, back = zc - 0.5f * s.z;
    const float hw = 0.5f * s.x;

    MeshBuilder mb;
    mb.SetColor(p.trim).Box({0, y0 + 0.06f, zc}, {s.x * 0.96f, 0.12f, s.z * 0.96f});  // floor pan
    // Cowl: narrow at the nose, full width at the driver.
    mb.SetColor(p.body).BevelledBox({0, y0 + 0.5f * s.y + 0.05f, front - 0.25f},
                                    {s.x * 0.7f, s.y + 0.1f, 0.45f}, 0.1f);
    mb.SetColor(p.body).BevelledBox({0, y0 + 0.35f, front - 0.6f}, {s.x, 0.45f, 0.35f}, 0.06f);
    mb.SetColor(kHeadLamp).Box({0, top - 0.05f, front + 0.0f}, {0.2f, 0.16f, 0.05f});
    // Windscreen above the cowl and the handlebar behind it.
    mb.SetColor(kGlass).Box({0, top + 0.25f, front - 0.45f}, {s.x * 0.9f, 0.5f, 0.04f});
    mb.SetColor(Color::Hex(0x1E1F22)).Box({0, top - 0.02f, front - 0.62f}, {0.62f, 0.05f, 0.05f});
    // Driver's seat and the passengers' bench with its back rest.
    mb.SetColor(Color::Hex(0x5A2E2A)).Box({0, y0 + 0.5f, zc - 0.05f}, {0.45f, 0.12f, 0.4f});
    mb.SetColor(p.body).BevelledBox({0, y0 + 0.32f, back + 0.55f}, {s.x, 0.52f, 1.0f}, 0.06f);
    mb.SetColor(Color::Hex(0x5A2E2A)).Box({0, y0 + 0.64f, back + 0.5f}, {s.x * 0.92f, 0.12f, 0.6f});
    mb.SetColor(Color::Hex(0x5A2E2A)).Box({0, y0 + 0.95f, back + 0.12f}, {s.x * 0.92f, 0.55f, 0.1f});
    // Rear panel with tail lamps and a yellow band.
    mb.SetColor(p.body).Box({0, y0 + 0.45f, back + 0.02f}, {s.x, 0.7f, 0.06f});
    mb.SetColor(p.roof).Box({0, y0 + 0.5f, back - 0.02f}, {s.x * 0.9f, 0.12f, 0.03f});
    for (float x : {-1.0f, 1.0f})
        mb.SetColor(kTailLamp).Box({x * (hw - 0.15f), y0 + 0.68f, back - 0.02f}, {0.14f, 0.1f, 0.03f});
    if (p.stripe.a > 0)
        for (float x : {-1.0f, 1.0f})
            mb.SetColor(p.stripe).Box({x * (hw + 0.01f), y0 + 0.3f, back + 0.55f}, {0.02f, 0.06f, 0.95f});
    // Front mudguard over the single wheel.
    mb.SetColor(p.body).BevelledBox({0, d.wheelRadius * 2.0f + 0.03f, 0.5f * d.wheelBase},
                                    {0.22f, 0.06f, 0.5f}, 0.02f);
    Look(body, "BodyLook", mb);

    // Canopy: yellow top on four dark posts, with a rolled-up side flap look.
    const Vector3 c = d.cabinSize;
    const float roofY = top + std::max(c.y, 0.55f) + 0.1f;
    MeshBuilder cb;
    for (float x : {-1.0f, 1.0f})
        for (float z : {front - 0.5f, back + 0.1f})
            cb.SetColor(Color::Hex(0x2B2F36))
                .Box({x * (hw - 0.04f), 0.5f * (top + roofY), z}, {0.04f, roofY - top, 0.04f});
    cb.SetColor(p.roof).BevelledBox({0, roofY, zc - 0.15f}, {s.x + 0.08f, 0.14f, s.z * 0.82f}, 0.06f);
    cb.SetColor(Color::Hex(0x1E1F22)).Box({0, roofY - 0.09f, zc - 0.15f}, {s.x + 0.1f, 0.04f, s.z * 0.82f});
    cb.SetColor(p.roof).Box({0, 0.5f * (top + roofY) + 0.1f, back + 0.08f},
                            {s.x * 0.98f, roofY - top - 0.2f, 0.04f});
    Look(cabin, "CabinLook", cb);
    if (p.roofSign) {
        MeshBuilder sb;
        sb.SetColor(kSign).BevelledBox({0, roofY + 0.17f, zc + 0.2f}, {0.55f, 0.2f, 0.22f}, 0.03f);
        sb.SetColor(Color::Hex(0x1E1F22)).Box({0, roofY + 0.17f, zc + 0.2f}, {0.36f, 0.07f, 0.24f});
        Look(cabin, "RoofSign", sb, engine::Shading::Lit, Color::Hex(0x3A3210));
    }
}

}  // namespace

std::vector<Transform*> CarLooks::Dress(GameObject& root, const engine::VehicleDescriptor& d, CarKind kind,
                                        const CarPaint& paint) {
    // Traffic spawns the same few looks all the time: build each once.
    static std::map<std::string, std::vector<Baked>> cache;
    const std::string key = LookKey(d, kind, paint);
    auto found = cache.find(key);
    std::vector<Baked>* baked = found != cache.end() ? &found->second : nullptr;
    std::vector<Baked> fresh;
    if (!baked) recording = &fresh;

    GameObject* body = ChildNamed(root, "Body", {});
    GameObject* cabin = ChildNamed(root, "Cabin", {});
    if (!baked) {
        if (kind == CarKind::Rickshaw)
            RickshawBody(*body, *cabin, d, paint);
        else
            CarBody(*body, *cabin, d, kind, paint);
    }

    std::vector<Transform*> wheels;
    const float r = d.wheelRadius, fz = 0.5f * d.wheelBase, rz = -0.5f * d.wheelBase;
    auto wheel = [&](const char* name, float x, float z) {
        GameObject* w = ChildNamed(root, name, {x, r, z});
        if (!baked) Wheel(*w, r, kind == CarKind::Rickshaw);
        wheels.push_back(w->transform());
    };
    if (d.threeWheels) {
        wheel("Wheel F", 0, fz);
    } else {
        wheel("Wheel FL", -0.5f * d.frontTrack, fz);
        wheel("Wheel FR", 0.5f * d.frontTrack, fz);
    }
    wheel("Wheel RL", -0.5f * d.rearTrack, rz);
    wheel("Wheel RR", 0.5f * d.rearTrack, rz);

    if (baked) {
        for (const Baked& b : *baked)
            if (Transform* parent = root.transform()->Find(b.parent))
                Attach(*parent->gameObject(), b.name, b.mesh, engine::Shading::Lit, b.emission);
    } else {
        recording = nullptr;
        cache.emplace(key, std::move(fresh));
    }
    return wheels;
}

void CarLooks::DressLights(GameObject& root) {
    // Each brake light gets a dimmer tail light at its place, lit with the headlights
    // (the brake lens is a little larger, so it covers the tail lens while braking).
    std::vector<Transform*> brakes;
    for (Transform* child : root.transform()->children())
        if (child->name().rfind("Brake Light", 0) == 0) brakes.push_back(child);
    for (Transform* brake : brakes) {
        GameObject* tail = GameObject::Create("Tail Light" + brake->name().substr(11), &root);
        tail->SetLayer(root.layer());
        tail->transform()->SetLocalPosition(brake->localPosition());
        tail->transform()->SetLocalRotation(brake->localRotation());
        MeshBuilder lens;
        lens.SetColor(Color::Hex(0xD01E17)).Box({}, {0.3f, 0.14f, 0.04f});
        Look(*tail, "Glow", lens, engine::Shading::Unlit)->GetComponent<engine::MeshRenderer>()->castShadows =
            false;
        tail->SetActive(false);
    }
    for (Transform* child : root.transform()->children()) {
        const std::string& n = child->name();
        Color c;
        Vector3 size{0.3f, 0.14f, 0.04f};
        if (n.rfind("Headlight", 0) == 0)
            c = Color::Hex(0xFFF4D0);
        else if (n.rfind("Indicator", 0) == 0)
            c = Color::Hex(0xFFA41A), size = {0.1f, 0.08f, 0.1f};
        else if (n.rfind("Brake Light", 0) == 0)
            c = Color::Hex(0xFF2A20);
        else if (n.rfind("Reverse Light", 0) == 0)
            c = Color::Hex(0xF4F4F4), size = {0.16f, 0.08f, 0.04f};
        else
            continue;
        GameObject* go = child->gameObject();
        MeshBuilder lens;
        lens.SetColor(c).Box({}, size * 1.08f);
        GameObject* glow = Look(*go, "Glow", lens, engine::Shading::Unlit);
        glow->GetComponent<engine::MeshRenderer>()->castShadows = false;
        if (n.rfind("Headlight", 0) == 0) {
            // A soft cone on the road ahead rather than a real light.
            MeshBuilder cone;
            // The root rides below the road's top on its suspension: the beam is laid
            // a hand above the road, or the road would hide it.
            const float y = -go->transform()->localPosition().y + 0.35f;
            // Fades out with distance in bands, as additive black adds nothing.
            constexpr int kBands = 6;
            constexpr float kLength = 18.0f, kNear = 0.15f,
                            kFar = 2.2f;  // metres: reaching past the bonnet in the chase view
            for (int i = 0; i < kBands; ++i) {
                const float t0 = float(i) / kBands, t1 = float(i + 1) / kBands;
                const float w0 = kNear + (kFar - kNear) * t0, w1 = kNear + (kFar - kNear) * t1;
                const float k = 0.5f * (1.0f - 0.6f * t0);
                cone.SetColor(Color(k, k * 0.95f, k * 0.75f, 1.0f));
                cone.Quad({-w0, y, 0.2f + kLength * t0}, {w0, y, 0.2f + kLength * t0},
                          {w1, y, 0.2f + kLength * t1}, {-w1, y, 0.2f + kLength * t1}, Vector3::up());
            }
            GameObject* pool = Look(*go, "Cone", cone, engine::Shading::Additive);
            pool->GetComponent<engine::MeshRenderer>()->castShadows = false;
        }
    }
}

}  // namespace content
