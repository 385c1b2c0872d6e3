/*
 * Turns one Course into scene objects: solid track pieces with painted meshes, ground or water,
 * trigger volumes, pick-ups, parking spots and the scripts that run the level. BuildCourse loads a
 * course and makes its root, while CourseTemplates wraps each level in a template that loads when
 * it is built; both paths end in FillCourse. FillCourse works in a fixed order, since props start
 * as bare named points that LevelScript dresses and the obstacle tags go on after that. The poses
 * callers later need are collected in the returned BuiltCourse. Course coordinates are used as
 * world coordinates throughout.
 */
#include "content/levels/CourseBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/levels/CourseLoader.h"
#include "content/levels/CoursePropCatalogue.h"
#include "content/levels/CourseValidator.h"
#include "content/templates/CharacterTemplates.h"
#include "content/visuals/Visuals.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/SlomoCamScript.h"
#include "game/levels/LevelCounts.h"
#include "game/levels/LevelProperties.h"
#include "game/levels/LevelScript.h"
#include "game/levels/PassengerSitScript.h"
#include "game/vehicle/AutoNitro.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The course palette: the city's road and paint, taxi yellow ramps, wooden bridges.
const Color kRoad = Color::Hex(0x3A3D42), kPaint = Color::Hex(0xF2F2F2), kPaintYellow = Color::Hex(0xFFCF3F);
const Color kRampFace = Color::Hex(0xFFC21A), kRampStripe = Color::Hex(0x2B2F36);
const Color kPlank = Color::Hex(0xB07A45), kBeam = Color::Hex(0x50555C), kSide = Color::Hex(0x8E8A82);
const Color kKerbRed = Color::Hex(0xE5413B), kGreen = Color::Hex(0x35C46A), kGrass = Color::Hex(0x6DBB4A);
const Color kWater = Color::Hex(0x3B8FD1);
const Color kBoost = Color::Hex(0xFF7A1A), kSlowMo = Color::Hex(0x8A5CF0), kLot = Color::Hex(0x4A4E55);

constexpr float kStartLift = 0.4f;  // metres above the course start the car is put

Quaternion Yaw(float heading) { return Quaternion::Euler(0, heading, 0); }

// The pose is in world space even though the object gets a parent. That is why BuildSpot can give
// its marker the same position and heading as the spot and have it land exactly on its parent.
GameObject* Child(GameObject* parent, const std::string& name, const Vector3& position,
                  const Quaternion& rotation) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

// Every course surface shares one lit material over its vertex colours, so they batch.
engine::MaterialPtr LitMaterial() {
    static const auto m = std::make_shared<engine::Material>("Course", Color::white(), engine::Shading::Lit);
    return m;
}

// The glowing counterpart of LitMaterial, used for boost pads and spot markers, whose colours stay
// the same whatever the scene's lighting.
engine::MaterialPtr UnlitMaterial() {
    static const auto m =
        std::make_shared<engine::Material>("CourseGlow", Color::white(), engine::Shading::Unlit);
    return m;
}

// The materials are plain white, so all colour comes from the vertex colours that MeshBuilder
// wrote into the mesh.
void Look(GameObject* go, engine::MeshPtr mesh, bool unlit = false) {
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMaterial(unlit ? UnlitMaterial() : LitMaterial());
}

engine::BoxCollider* Trigger(GameObject* go, const Vector3& size, const Vector3& centre = Vector3::zero()) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    box->SetIsTrigger(true);
    return box;
}

// ---- driven surfaces -------------------------------------------------------

// A straight slab: its box centre and rotation from the near edge, heading, climb and bank.
void SlabPose(const CourseSurface& s, Vector3& centre, Quaternion& rotation) {
    // Climb and bank are negated because a positive turn about X tips the forward end down and a
    // positive turn about Z lifts the right edge, both the reverse of what CourseSurface promises.
    rotation = Quaternion::Euler(-s.angle, s.heading, -s.bank);
    // Steps half a length forward and half a thickness down in the slab's own tilted frame, which
    // keeps the start point on the top surface. A level slab from the origin, 10 m long and 0.5 m
    // thick, gets its centre at (0, -0.25, 5).
    centre = s.start + rotation * Vector3{0, -s.thickness / 2, s.length / 2};
}

// The object sits at the slab's centre, so the mesh below is drawn in local space from -len/2 to
// len/2, with the driven surface at thickness/2. Wheels meet one plain box; stripes, planks and
// paint are looks alone.
void BuildSlab(GameObject* parent, const CourseSurface& s, int index) {
    Vector3 centre;
    Quaternion rotation;
    SlabPose(s, centre, rotation);
    // Indexed by the enum's value, so the order must follow SurfaceKind; a new kind needs its name
    // at the same place.
    const char* names[] = {"Road", "Ramp", "Bridge", "Loop", "Lot"};
    GameObject* go = Child(parent, std::string(names[static_cast<int>(s.kind)]) + " " + std::to_string(index),
                           centre, rotation);
    go->AddComponent<engine::BoxCollider>()->SetSize({s.width, s.thickness, s.length});

    MeshBuilder b;
    const float top = s.thickness / 2, w = s.width, len = s.length;
    // The coloured skins rise to 0.01 above the collider's top. Paint boxes 0.02 high, centred at
    // 0.012, reach 0.022, so they show above the skin without flickering against it.
    const float paint = top + 0.012f;
    switch (s.kind) {
        case SurfaceKind::Road:
            b.SetColor(kSide).BevelledBox({0, 0, 0}, {w, s.thickness, len}, 0.05f);
            b.SetColor(kRoad).Box({0, top - 0.01f, 0}, {w - 0.1f, 0.04f, len});
            for (float x : {-w / 2 + 0.35f, w / 2 - 0.35f})
                b.SetColor(kPaint).Box({x, paint, 0}, {0.15f, 0.02f, len});
            if (w >= 6) {  // a dashed centre line on roads wide enough to read as two lanes
                // Here z is where a dash begins: 3 m of paint, then a 3 m gap. The last dash is
                // cut to end before the slab does. On a 10 m road the dashes begin at -3.5 and
                // 2.5, and the second shrinks to 1.5 m, covering 3.25 to 4.75.
                for (float z = -len / 2 + 1.5f; z < len / 2 - 1.0f; z += 6.0f)
                    b.SetColor(kPaintYellow)
                        .Box({0, paint, z + 1.5f}, {0.15f, 0.02f, std::min(3.0f, len / 2 - z - 1.0f)});
            }
            break;
        case SurfaceKind::Ramp:
            b.SetColor(kSide).BevelledBox({0, 0, 0}, {w, s.thickness, len}, 0.05f);
            b.SetColor(kRampFace).Box({0, top - 0.01f, 0}, {w - 0.1f, 0.04f, len});
            for (float z = -len / 2 + 1.0f; z < len / 2 - 0.5f; z += 2.5f) {  // chevrons pointing up the ramp
                for (int side = -1; side <= 1; side += 2) {
                    b.SetTransform(engine::Matrix4x4::TRS(
                        {side * w / 4, paint, z}, Quaternion::Euler(0, side * -35.0f, 0), Vector3::one()));
                    // On an 8 m wide ramp each bar is about 3.48 m long and centred 2 m from the
                    // middle. Turned by 35 degrees it covers roughly 0.45 to 3.55 m sideways, so
                    // the pair neither crosses nor hangs over the edge.
                    b.SetColor(kRampStripe).Box({0, 0, 0}, {w / 2.3f, 0.02f, 0.45f});
                }
                // The transform stays set for whatever is added next, so it goes back to identity
                // here. BuildSpot and BuildBoostPad add their turned bars last instead.
                b.SetTransform(engine::Matrix4x4::identity());
            }
            break;
        case SurfaceKind::Bridge:
            // The beam's underside is flush with the collider's and its top stays 0.2 below the
            // deck, under the planks. This needs a slab thicker than 0.2 m, or the beam's height
            // drops to zero or less.
            b.SetColor(kBeam).Box({0, -0.1f, 0}, {w + 0.1f, s.thickness - 0.2f, len});
            // Planks of 0.5 m every 0.6 m leave gaps that are only visible, as the collider is
            // solid. Adding len keeps the number under the remainder positive; it grows by one per
            // plank, so about one in three gets the darker blend.
            for (float z = -len / 2 + 0.25f; z < len / 2; z += 0.6f)  // planks across the deck
                b.SetColor((static_cast<int>((z + len) / 0.6f) % 3) ? kPlank
                                                                    : Color::Lerp(kPlank, kBeam, 0.3f))
                    .Box({0, top - 0.06f, z}, {w, 0.12f, 0.5f});
            for (float x : {-w / 2 + 0.1f, w / 2 - 0.1f})
                b.SetColor(kKerbRed).Box({x, top + 0.005f, 0}, {0.2f, 0.03f, len});
            break;
        case SurfaceKind::Lot:
            b.SetColor(kSide).BevelledBox({0, 0, 0}, {w, s.thickness, len}, 0.05f);
            b.SetColor(kLot).Box({0, top - 0.01f, 0}, {w - 0.1f, 0.04f, len});
            // Painted bays along both long edges and a border: reads as a parking lot from the chase camera.
            for (float x : {-w / 2 + 0.6f, w / 2 - 0.6f})
                b.SetColor(kPaint).Box({x, paint, 0}, {0.15f, 0.02f, len - 1.0f});
            // Each 5 m line runs inward from the border stripe, from w/2 - 0.6 to w/2 - 5.6, and
            // the 3 m step sets the width of a bay.
            for (float z = -len / 2 + 3.0f; z < len / 2 - 2.0f; z += 3.0f)
                for (int side = -1; side <= 1; side += 2)
                    b.SetColor(kPaint).Box({side * (w / 2 - 3.1f), paint, z}, {5.0f, 0.02f, 0.12f});
            break;
        // FillCourse sends loops to BuildLoop, so this case just keeps the switch complete.
        case SurfaceKind::Loop:
            break;
    }
    Look(go, b.Build(go->name()));
}

// A curved strip of track: the centre line's point at fraction t of the sweep, with the
// unit vector from the loop's centre outward and the height of its inner and outer edges.
struct LoopFrame {
    Vector3 middle, outward;
};

// The angle is a heading, hence sine for x and cosine for z. With the centre at the origin, radius
// 20, start angle 0, sweep 180 and rise 4, the halfway point (t = 0.5) lies at heading 90, which
// is (20, 2, 0).
LoopFrame LoopAt(const CourseSurface& s, float t) {
    const float a = (s.startAngle + s.sweep * t) * engine::Mathf::Deg2Rad;
    const Vector3 out{std::sin(a), 0, std::cos(a)};
    return {s.start + out * s.radius + Vector3{0, s.rise * t, 0}, out};
}

// The object stays at the origin unrotated because the vertices below are already in course
// coordinates; moving it would shift both the mesh and the collider.
void BuildLoop(GameObject* parent, const CourseSurface& s, int index) {
    GameObject* go = Child(parent, "Loop " + std::to_string(index), Vector3::zero(), Quaternion::identity());
    // One segment for every 5 degrees or part of it, and at least 8: a sweep of 180 gives 36,
    // while 30 would give 6 and is raised to 8. The absolute value lets anticlockwise sweeps count
    // the same way.
    const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(s.sweep) / 5.0f)));
    // The outer edge goes up by lean and the inner one down by it, so the centre line keeps its
    // height and the width seen from above stays s.width. A width of 8 banked at 10 degrees gives
    // about 0.71 m each way.
    const float half = s.width / 2, lean = half * std::tan(s.bank * engine::Mathf::Deg2Rad);
    std::vector<Vector3> inner, outer;
    // Runs to n inclusive, giving n + 1 edge pairs, since each segment below also reads the pair
    // at i + 1.
    for (int i = 0; i <= n; ++i) {
        const LoopFrame f = LoopAt(s, static_cast<float>(i) / n);
        inner.push_back(f.middle - f.outward * half - Vector3{0, lean, 0});
        outer.push_back(f.middle + f.outward * half + Vector3{0, lean, 0});
    }
    std::vector<Vector3> verts;
    std::vector<uint32_t> idx;
    MeshBuilder b;
    const Vector3 down{0, -s.thickness, 0}, lift{0, 0.012f, 0};
    for (int i = 0; i < n; ++i) {
        const Vector3 a = inner[i], bb = outer[i], c = outer[i + 1], d = inner[i + 1];
        // A negative sweep walks the strip the other way round and would flip the cross product,
        // so the order that gives an upward normal is chosen.
        const Vector3 up = Vector3::Cross(c - a, bb - a).y >= 0 ? Vector3::Cross(c - a, bb - a).normalized()
                                                                : Vector3::Cross(bb - a, c - a).normalized();
        b.SetColor(kRoad).Quad(a, bb, c, d, up);
        b.SetColor(kSide).Quad(a + down, bb + down, c + down, d + down, -up);
        const Vector3 outDir = (bb - a).normalized();
        b.SetColor(kSide).Quad(bb, c, c + down, bb + down, outDir);
        b.SetColor(kSide).Quad(a, d, d + down, a + down, -outDir);
        // Red and white kerbs painted along both edges, alternating every segment.
        const Color kerb = i % 2 ? kPaint : kKerbRed;
        const Vector3 in = outDir * 0.45f;
        b.SetColor(kerb).Quad(a + lift, a + in + lift, d + in + lift, d + lift, up);
        b.SetColor(kerb).Quad(bb - in + lift, bb + lift, c + lift, c - in + lift, up);
        // Collision covers the top surface alone, as two triangles per segment (a, bb, c and a, c,
        // d) with four vertices of their own. The thickness of a loop therefore changes its look
        // but not what the car touches.
        const uint32_t base = static_cast<uint32_t>(verts.size());
        verts.insert(verts.end(), {a, bb, c, d});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    go->AddComponent<engine::MeshCollider>()->SetMesh(std::move(verts), std::move(idx));
    Look(go, b.Build(go->name()));
}

// ---- tagged volumes and pick-ups ------------------------------------------

// Coins and nitro canisters are the catalogue's own single templates.
void BuildCoin(GameObject* parent, const Vector3& at, int index) {
    // No tag or collider is added here, nor in BuildNitro, so whatever makes the object a pick-up
    // has to come with the template.
    GameObject* coin = engine::Instantiate(CoursePropCatalogue::Get()->Coins, at, Quaternion::identity(),
                                           parent->transform());
    coin->SetName("Coin " + std::to_string(index));
}

void BuildCheckpoint(GameObject* parent, const CourseVolume& v, int index) {
    GameObject* point = Child(parent, "Checkpoint " + std::to_string(index), v.position, Yaw(v.heading));
    point->SetTag("point");
    Trigger(point, v.size);
    // An arch over the way: two posts and a green banner.
    MeshBuilder b;
    // The volume's position is its centre, so the posts start at its bottom, -size.y / 2. A volume
    // 4 m high gets posts of 4.5 m, from -2 to 2.5, and a low one still gets 3 m. They have no
    // collider and stand just outside the trigger's sides.
    const float half = v.size.x / 2, h = std::max(3.0f, v.size.y / 2 + 2.5f), base = -v.size.y / 2;
    for (int side = -1; side <= 1; side += 2)
        b.SetColor(kPaint).Cylinder({side * (half + 0.2f), base + h / 2, 0}, 0.15f, h, 10);
    b.SetColor(kGreen).BevelledBox({0, base + h - 0.35f, 0}, {2 * half + 0.6f, 0.7f, 0.25f}, 0.05f);
    // Five white marks evenly spaced along the banner; being 0.27 deep against its 0.25, they
    // stand out on both faces.
    for (int i = 0; i < 5; ++i)
        b.SetColor(kPaint).Box({-half + (i + 0.5f) * (2 * half / 5), base + h - 0.35f, 0},
                               {0.5f, 0.18f, 0.27f});
    Look(point, b.Build("CheckpointArch"));
}

void BuildNitro(GameObject* parent, const CoursePose& p, int index) {
    GameObject* can = engine::Instantiate(CoursePropCatalogue::Get()->Nitro, p.position, Yaw(p.heading),
                                          parent->transform());
    can->SetName("NitroCanister " + std::to_string(index));
}

void BuildBoostPad(GameObject* parent, const CoursePose& p, int index) {
    // Built once, on the first pad, and shared by the rest, which works because a pad's size is
    // fixed. The trigger below repeats the same 3.4 by 4.0 footprint, so change them together.
    static const engine::MeshPtr mesh = [] {
        MeshBuilder b;
        b.SetColor(kBoost).BevelledBox({0, 0.03f, 0}, {3.4f, 0.06f, 4.0f}, 0.02f);
        for (int i = 0; i < 3; ++i)
            for (int side = -1; side <= 1; side += 2) {
                b.SetTransform(engine::Matrix4x4::TRS({side * 0.7f, 0.065f, -1.2f + i * 1.2f},
                                                      Quaternion::Euler(0, side * -35.0f, 0),
                                                      Vector3::one()));
                b.SetColor(kPaintYellow).Box({0, 0, 0}, {1.6f, 0.02f, 0.35f});
            }
        return b.Build("BoostPad");
    }();
    GameObject* pad = Child(parent, "BoostPad " + std::to_string(index), p.position, Yaw(p.heading));
    pad->SetTag("AutoNitro");
    Trigger(pad, {3.4f, 1.0f, 4.0f}, {0, 0.5f, 0});
    Look(pad, mesh, true);
    pad->AddComponent<AutoNitro>();
}

void BuildSlowMotion(GameObject* parent, const CoursePose& p, int index) {
    GameObject* gate = Child(parent, "SlowMotionRamp " + std::to_string(index), p.position, Yaw(p.heading));
    // The volume is 7 m wide and the posts stand at 3.7 m either side, so it fills the opening
    // without reaching past them.
    Trigger(gate, {7.0f, 4.0f, 1.0f}, {0, 2.0f, 0});
    gate->AddComponent<SlomoCamScript>();
    MeshBuilder b;
    for (int side = -1; side <= 1; side += 2)
        b.SetColor(kSlowMo).Cylinder({side * 3.7f, 2.2f, 0}, 0.14f, 4.4f, 10);
    b.SetColor(kSlowMo).BevelledBox({0, 4.3f, 0}, {7.8f, 0.3f, 0.3f}, 0.05f);
    Look(gate, b.Build("SlowMotionGate"));
}

// A painted spot: outline, a soft fill and a marker (its first child) that the
// level hides once the spot has done its part.
GameObject* BuildSpot(GameObject* parent, const std::string& name, const std::string& tag,
                      const CourseSpot& s, Color colour) {
    GameObject* spot = Child(parent, name, s.pose.position, Yaw(s.pose.heading));
    spot->SetTag(tag);
    // Must stay the spot's first child, because FillCourse fetches it with GetChild(0). All the
    // paint hangs on the marker and the trigger on the spot itself, so hiding the marker leaves
    // the trigger working.
    GameObject* marker = Child(spot, "Marker", s.pose.position, Yaw(s.pose.heading));
    MeshBuilder m;
    const float w = s.width, l = s.length;
    for (int side = -1; side <= 1; side += 2) {
        m.SetColor(colour).Box({side * w / 2, 0.03f, 0}, {0.18f, 0.03f, l});
        // The end lines are longer by one line width, 0.18, to fill the corners of the outline.
        m.SetColor(colour).Box({0, 0.03f, side * l / 2}, {w + 0.18f, 0.03f, 0.18f});
    }
    // A floating chevron over the spot, pointing down into it.
    for (int side = -1; side <= 1; side += 2) {
        m.SetTransform(engine::Matrix4x4::TRS({side * 0.32f, 3.2f, 0}, Quaternion::Euler(0, 0, side * 40.0f),
                                              Vector3::one()));
        m.SetColor(colour).Box({0, 0, 0}, {0.95f, 0.26f, 0.26f});
    }
    Look(marker, m.Build(name + "Marker"), true);
    Trigger(spot, {w, 2.0f, l}, {0, 1.0f, 0});
    return spot;
}

void BuildGround(GameObject* parent, const Course& c) {
    // Under a stunt course lies water far below its fall planes; a parking lot sits on grass.
    float floor = 0;
    // Keeps the floor 6 m under the lowest fall plane's underside, so a falling car meets the
    // plane first. A plane at y = -10 that is 1 m high gives -10 - 0.5 - 6 = -16.5. With no fall
    // planes the floor stays at 0.
    for (const CourseVolume& v : c.fallPlanes) floor = std::min(floor, v.position.y - v.size.y / 2 - 6.0f);
    const bool water = c.mode == CourseMode::Stunt;
    // The box is 1 m high, so placing it half a metre lower puts its top exactly at floor, where
    // the tiles (local height 0.5) are drawn.
    GameObject* g = Child(parent, water ? "Water" : "Ground", {0, floor - 0.5f, 0}, Quaternion::identity());
    g->AddComponent<engine::BoxCollider>()->SetSize({1600, 1, 1600});
    // Tiles of 50 m, so lighting and fog, worked out at the corners, follow the distance.
    MeshBuilder b;
    b.SetColor(water ? kWater : kGrass);
    // 32 tiles of 50 m make up the collider's 1600 m, with tile centres running from -775 to 775.
    for (int i = 0; i < 32; ++i)
        for (int k = 0; k < 32; ++k) b.Plane({-775.0f + 50.0f * i, 0.5f, -775.0f + 50.0f * k}, 50, 50);
    Look(g, b.Build("CourseGround"));
}

}  // namespace

BuiltCourse FillCourse(const Course& c, GameObject* root);

namespace {

// Gives names such as "Stunt Course 03". CourseTemplates formats its template names the same way,
// so keep the two in step.
std::string CourseName(const Course& c) {
    char name[48];
    std::snprintf(name, sizeof name, "%s Course %02d", c.mode == CourseMode::Stunt ? "Stunt" : "Parking",
                  c.level);
    return name;
}

// The embedded course, checked by the validator in builds with contract checks.
std::optional<Course> LoadChecked(CourseMode mode, int level) {
    // A course that fails to load is logged and comes back empty. Problems found by the validator
    // are logged too, but the course is still returned and built.
    std::string error;
    std::optional<Course> course = CourseLoader::Load(mode, level, &error);
    if (!course) {
        engine::Debug::LogWarning("Courses: " + error);
        return course;
    }
#ifdef TAXI_ASSERTS
    for (const std::string& problem : CourseValidator::Check(*course))
        engine::Debug::LogWarning("Courses: " + problem);
#endif
    return course;
}

}  // namespace

// Fills a root that already exists, either a new object or a template's root. Without a pick-up
// spot in the course, the pickup and dropPoint of the result keep their defaults.
BuiltCourse FillCourse(const Course& c, GameObject* root) {
    BuiltCourse out;
    out.root = root;
    out.start = c.start;

    GameObject* track = Child(root, "Track", Vector3::zero(), Quaternion::identity());
    for (size_t i = 0; i < c.surfaces.size(); ++i) {
        if (c.surfaces[i].kind == SurfaceKind::Loop)
            BuildLoop(track, c.surfaces[i], static_cast<int>(i));
        else
            BuildSlab(track, c.surfaces[i], static_cast<int>(i));
    }
    BuildGround(track, c);

    // Props are the course's own children, named after their catalogue entries,
    // so the course script dresses them (and a designer's populate finds them).
    std::vector<std::pair<GameObject*, bool>> points;
    for (const CourseProp& p : c.props) {
        // Just an empty, named point for now. Its hurdle flag is kept in points because the solids
        // to be tagged do not exist until the script has run.
        GameObject* point = Child(root, p.name, p.position, Yaw(p.heading));
        point->transform()->SetLocalScale(p.scale);
        points.emplace_back(point, p.hurdle);
    }

    GameObject* volumes = Child(root, "FallPlanes", Vector3::zero(), Quaternion::identity());
    for (size_t i = 0; i < c.fallPlanes.size(); ++i) {
        const CourseVolume& v = c.fallPlanes[i];
        GameObject* plane = Child(volumes, "FallPlane " + std::to_string(i), v.position, Yaw(v.heading));
        // Fall planes carry "Finish" while the final spot carries "FinishPoint"; swapping the two
        // would turn a fall into an arrival.
        plane->SetTag("Finish");
        Trigger(plane, v.size);
    }
    GameObject* pickups = Child(root, "Pickups", Vector3::zero(), Quaternion::identity());
    for (size_t i = 0; i < c.checkpoints.size(); ++i)
        BuildCheckpoint(pickups, c.checkpoints[i], static_cast<int>(i));
    for (size_t i = 0; i < c.coins.size(); ++i) BuildCoin(pickups, c.coins[i], static_cast<int>(i));
    for (size_t i = 0; i < c.nitros.size(); ++i) BuildNitro(pickups, c.nitros[i], static_cast<int>(i));
    for (size_t i = 0; i < c.boostPads.size(); ++i)
        BuildBoostPad(pickups, c.boostPads[i], static_cast<int>(i));
    for (size_t i = 0; i < c.slowMotion.size(); ++i)
        BuildSlowMotion(pickups, c.slowMotion[i], static_cast<int>(i));

    // A little above the surface: the car is dropped onto its wheels there, never into the slab.
    GameObject* start =
        Child(root, "StartPosition", c.start.position + Vector3{0, kStartLift, 0}, Yaw(c.start.heading));
    out.startPosition = start->transform();
    GameObject* finish = BuildSpot(root, "FinishPoint", "FinishPoint", c.finish, kGreen);
    out.finishPoint = finish;

    // A course without a drop point of its own uses the final spot's pose, so endPoint is set for
    // either mode.
    GameObject* end =
        Child(root, "EndPointPosition", c.endPoint ? c.endPoint->position : c.finish.pose.position,
              Yaw(c.endPoint ? c.endPoint->heading : c.finish.pose.heading));
    out.endPoint = end->transform();
    if (c.pickup) {
        // Everything for the passenger exists only with a pick-up spot. The holder stands 1.6 m
        // beyond the spot's right edge, which is 3.3 m from the middle of a 3.4 m wide spot.
        GameObject* spot = BuildSpot(root, "PassengerPickSpot", "pickpassenger", *c.pickup, kPaintYellow);
        out.pickup = spot;
        // The passenger waits on the kerb to the spot's right, facing it, until the car has parked.
        GameObject* holder = Child(root, "PassengerHolder",
                                   spot->transform()->TransformPoint({c.pickup->width / 2 + 1.6f, 0, 0}),
                                   Yaw(c.pickup->pose.heading));
        auto* sit = spot->AddComponent<PassengerSitScript>();
        sit->Passenger = holder;
        sit->passengers = CharacterTemplates::Passengers();
        // Child 0 is the marker made by BuildSpot, so the script gets the paint and not the spot
        // with its trigger.
        sit->passengerPickBox = spot->transform()->GetChild(0)->gameObject();
        GameObject* drop =
            Child(root, "DropPoint", end->transform()->position(), end->transform()->rotation());
        drop->SetTag("dropPoint");
        Trigger(drop, {2.4f, 2.0f, 2.4f}, {0, 1.0f, 0});
        out.dropPoint = drop;
    }

    auto* props = root->AddComponent<LevelProperties>();
    props->StartPosition = out.startPosition;
    auto* script = root->AddComponent<LevelScript>();
    script->EndPointPosition = out.endPoint;
    script->AllPrefabs = CoursePropCatalogue::Get();
    // Runs after the prop points and both script fields are in place, as it dresses those points
    // from the catalogue. The tagging below depends on it having finished.
    script->InstiateObject();
    // The dressed solids carry the obstacle tag where the course says so.
    for (auto& [point, hurdle] : points) {
        if (!hurdle) continue;
        point->SetTag("hurdle");
        // Reaches the point's direct children; anything nested deeper keeps the tag it came with.
        // Props that are not hurdles are skipped whole.
        for (Transform* t : point->transform()->children()) t->gameObject()->SetTag("hurdle");
    }
    return out;
}

BuiltCourse BuildCourseObjects(const Course& c, Transform* parent) {
    GameObject* root = GameObject::Create(CourseName(c));
    // Parented before it is filled, because the pieces are then set in world space. Attaching a
    // finished course with its local pose kept would move every piece along with the parent.
    if (parent) root->transform()->SetParent(parent, false);
    return FillCourse(c, root);
}

BuiltCourse BuildCourse(engine::Scene& scene, CourseMode mode, int level) {
    (void)scene;  // objects go to the scene being built
    std::optional<Course> course = LoadChecked(mode, level);
    // If the course cannot be loaded, the result is a default BuiltCourse and no object has been
    // created.
    return course ? BuildCourseObjects(*course) : BuiltCourse{};
}

const std::vector<engine::TemplateRef>& CourseTemplates(CourseMode mode) {
    // One list per mode, indexed by the enum's value and filled on the first call. The lists are
    // static, so the returned reference stays valid; level 1 is at index 0.
    static std::vector<engine::TemplateRef> lists[2];
    std::vector<engine::TemplateRef>& list = lists[static_cast<int>(mode)];
    if (list.empty()) {
        const int count = CourseLoader::Count(mode);
        for (int level = 1; level <= count; ++level) {
            char name[48];
            std::snprintf(name, sizeof name, "%s Course %02d",
                          mode == CourseMode::Stunt ? "Stunt" : "Parking", level);
            // The lambda captures just the mode and level, so the course is read when the template
            // is built, not when the list is made. If that load fails, the root is left without
            // any course pieces.
            list.push_back(engine::MakeTemplate(name, [mode, level](GameObject& root) {
                if (std::optional<Course> course = LoadChecked(mode, level)) FillCourse(*course, &root);
            }));
        }
    }
    return list;
}

}  // namespace content
