#include "content/city/CityGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "content/city/CameraRain.h"
#include "content/city/CityLayers.h"
#include "content/city/CityRoot.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TextureFactory.h"
#include "engine/traffic/Node.h"
#include "game/camera/waterScript.h"
#include "game/taxi/ActivePathObject.h"
#include "game/taxi/ServiceStationNumber.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/SignalScript.h"

namespace content {
namespace {

using namespace engine;
namespace layers = city_layers;

constexpr float kRoadHalf = CityGenerator::kRoadHalfWidth;
constexpr float kLane = CityGenerator::kLaneOffset;
constexpr float kReachOffset = 25.0f;  // metres along the lane from a destination spot to its reach bay
constexpr float kPave = CityGenerator::kPavement;
constexpr float kKerb = CityGenerator::kKerb;
constexpr float kCityHalf = 480.0f;   // outermost roads lie within this, metres
constexpr float kOuter = 560.0f;      // the ground ends here
constexpr float kPlayHalf = 520.0f;   // half edge of the "Fail" volume
constexpr float kRegion = 280.0f;     // edge of a merged-geometry region
constexpr float kCrossing = 3.0f;     // zebra length at each road end
constexpr float kRiverHalf = 11.0f;   // half width of the water channel
constexpr float kRiverBed = -3.0f, kWaterLevel = -1.1f;
constexpr unsigned char kWalk = NavMesh::kWalkableArea, kRoadArea = NavMesh::kRoadArea;
constexpr unsigned char kNoNav = 254;  // surface that is not part of the navigation input

const Color kPastels[8] = {Color::Hex(0xE8D3B9), Color::Hex(0xC9D6E3), Color::Hex(0xE4C1B4), Color::Hex(0xD6E2C3),
                           Color::Hex(0xBFC7D5), Color::Hex(0xEAD9A0), Color::Hex(0xD9B8C4), Color::Hex(0xC4D4CC)};
const Color kRoadColor = Color::Hex(0x3A3D42), kPaveColor = Color::Hex(0xB9B4AA), kKerbColor = Color::Hex(0x9C978E);
const Color kGrass = Color::Hex(0x6DBB4A), kLot = Color::Hex(0xA7A296), kWaterColor = Color::Hex(0x2E78BE);
const Color kAccentRed = Color::Hex(0xE5413B), kPole = Color::Hex(0x50555C);

// Deterministic stream for one city (splitmix64), independent of the engine's shared Random.
struct Rng {
    uint64_t s;
    uint32_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    float Range(float a, float b) { return a + (b - a) * static_cast<float>(Next() / 4294967296.0); }
    int Range(int a, int b) { return b <= a ? a : a + static_cast<int>(Next() % static_cast<uint32_t>(b - a)); }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }
};

enum Mat { kLit, kRoadMat, kZebra, kFacade, kWindowsLit, kWater, kGlow, kPool, kMatCount };

// Facade tile of 4x4 windows, one per 3 m floor: mostly wall (tinted by the
// vertex colour) with a tall pane and a light sill, so walls read as colour.
TexturePtr Facade(bool night) {
    auto t = std::make_shared<Texture>(64, 64, Color::white(), night ? "FacadeNight" : "FacadeDay");
    t->wrap = TextureWrap::Repeat;
    t->filter = TextureFilter::Mipmapped;
    const Color glass = night ? Color::Hex(0x1A2234) : Color::Hex(0x7FA3C4);
    for (int wy = 0; wy < 4; ++wy)
        for (int wx = 0; wx < 4; ++wx) {
            t->FillRect(wx * 16 + 3, wy * 16 + 4, 10, 1, Color::Hex(0xF4F4F4));
            t->FillRect(wx * 16 + 4, wy * 16 + 5, 8, 7, glass);
            t->FillRect(wx * 16 + 4, wy * 16 + 11, 8, 1, night ? glass : Color::Hex(0xA9C4DC));
        }
    t->MarkDirty();
    return t;
}

// Lit windows overlaid on the night facades: 8x8 panes per tile, a third of them lit.
TexturePtr NightWindows() {
    auto t = std::make_shared<Texture>(128, 128, Color::black(), "WindowsLit");
    t->wrap = TextureWrap::Repeat;
    t->filter = TextureFilter::Mipmapped;
    Rng r{77};
    for (int wy = 0; wy < 8; ++wy)
        for (int wx = 0; wx < 8; ++wx)
            if (r.Chance(0.33f)) t->FillRect(wx * 16 + 4, wy * 16 + 5, 8, 7, Color::Hex(0xFFD27A));
    t->MarkDirty();
    return t;
}

// A candidate customer spot: the pavement point, the kerb-side lane point beside
// it, the way it faces (toward the road) and the lane point at its segment's middle.
struct Kerb {
    Vector3 pave, lane, facing;
    Vector3 laneMid;

    // The bay a customer bound for this kerb is dropped at: on its lane, far enough along
    // it that the customer waiting here is out of reach while the taxi stands in the bay.
    Vector3 ReachBay() const {
        Vector3 along = lane - laneMid;
        along = along.magnitude() > 0.5f ? along.normalized() : Vector3::Cross(facing, Vector3::up());
        return lane - along * kReachOffset;
    }
};

// Metres from a start point to its first-ride spot, and from that spot to its destination
// (its lane point and its bay both at least the minimum away, the bay at most the maximum).
constexpr float kFirstSpotMin = 60.0f, kFirstSpotMax = 150.0f;
constexpr float kFirstRideMin = 300.0f, kFirstRideMax = 500.0f;

// Metres along a lane from a point on it; far behind for a point off the lane.
struct LaneFrame {
    Vector3 from, ahead;  // on the ground; ahead is a unit vector
    float Along(const Vector3& p) const {
        const Vector3 d = Vector3{p.x, 0, p.z} - from;
        const float a = Vector3::Dot(d, ahead);
        return (d - ahead * a).magnitude() < 0.5f ? a : -1e9f;
    }
};

class Builder {
public:
    Builder(GameObject* env, const CitySettings& s, CityLayout& layout, NavBuildInput& nav)
        : env_(env), settings_(s), L_(layout), nav_(nav), rng_{s.seed * 0x100000001B3ull + 17} {}

    void Run();

private:
    // ---- geometry sinks -------------------------------------------------
    MeshBuilder& Mesh(Mat m, float x, float z) {
        int rx = std::clamp(static_cast<int>((x + kOuter) / kRegion), 0, 7);
        int rz = std::clamp(static_cast<int>((z + kOuter) / kRegion), 0, 7);
        auto& slot = chunks_[{rx * 8 + rz, m}];
        if (!slot) slot = std::make_unique<MeshBuilder>();
        return *slot;
    }
    void NavQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, unsigned char area) {
        if (area == kNoNav) return;
        int base = static_cast<int>(nav_.vertices.size());
        nav_.vertices.insert(nav_.vertices.end(), {a, b, c, d});
        // Recast wants counter-clockwise triangles seen from above in its right-handed frame,
        // which is clockwise from above in ours: a, b, c with a->b along +X and a->d along +Z.
        nav_.indices.insert(nav_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        nav_.areas.push_back(area);
        nav_.areas.push_back(area);
    }
    void ColQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        uint32_t base = static_cast<uint32_t>(colVerts_.size());
        colVerts_.insert(colVerts_.end(), {a, b, c, d});
        colIdx_.insert(colIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Draws an up-facing rectangle in tiles of at most kFlatTile metres: fog is
    // worked out per vertex, so one long quad would fade as a whole.
    void DrawFlat(const CityRect& r, float y, const Color& c, Mat m, Vector2 uv1 = {1, 1}, bool alongX = false) {
        constexpr float kFlatTile = 24.0f;
        int nx = std::max(1, static_cast<int>(std::ceil(r.width() / kFlatTile)));
        int nz = std::max(1, static_cast<int>(std::ceil(r.depth() / kFlatTile)));
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) {
                float fx0 = static_cast<float>(i) / nx, fx1 = static_cast<float>(i + 1) / nx;
                float fz0 = static_cast<float>(k) / nz, fz1 = static_cast<float>(k + 1) / nz;
                float x0 = r.x0 + fx0 * r.width(), x1 = r.x0 + fx1 * r.width();
                float z0 = r.z0 + fz0 * r.depth(), z1 = r.z0 + fz1 * r.depth();
                Vector3 a{x0, y, z0}, b{x1, y, z0}, cc{x1, y, z1}, d{x0, y, z1};
                MeshBuilder& mb = Mesh(m, (x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
                mb.SetColor(c);
                if (alongX) mb.Quad(a, d, cc, b, {0, 1, 0}, {fz0 * uv1.x, fx0 * uv1.y}, {fz1 * uv1.x, fx1 * uv1.y});
                else mb.Quad(a, b, cc, d, {0, 1, 0}, {fx0 * uv1.x, fz0 * uv1.y}, {fx1 * uv1.x, fz1 * uv1.y});
            }
    }
    // An up-facing rectangle: drawn, solid and (unless kNoNav) walked on.
    void Surface(const CityRect& r, float y, const Color& c, unsigned char area, Mat m = kLit, Vector2 uv1 = {1, 1},
                 bool alongX = false) {
        if (r.width() <= 0.01f || r.depth() <= 0.01f) return;
        Vector3 a{r.x0, y, r.z0}, b{r.x1, y, r.z0}, cc{r.x1, y, r.z1}, d{r.x0, y, r.z1};
        DrawFlat(r, y, c, m, uv1, alongX);
        ColQuad(a, b, cc, d);
        NavQuad(a, b, cc, d, area);
    }
    // Kerb faces around a raised rectangle, from the road up to its top.
    void Kerbs(const CityRect& r, float top, float bottom = 0, bool sides[4] = nullptr) {
        MeshBuilder& mb = Mesh(kLit, (r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f);
        mb.SetColor(kKerbColor);
        const Vector3 c[4] = {{r.x0, 0, r.z0}, {r.x1, 0, r.z0}, {r.x1, 0, r.z1}, {r.x0, 0, r.z1}};
        const Vector3 out[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            if (sides && !sides[i]) continue;
            Vector3 p = c[i], q = c[(i + 1) % 4];
            Vector3 a{p.x, bottom, p.z}, b{q.x, bottom, q.z}, cc{q.x, top, q.z}, d{p.x, top, p.z};
            mb.Quad(a, b, cc, d, out[i]);
            ColQuad(a, b, cc, d);
        }
    }
    void Prop(Mat m, const Vector3& at, const Vector3& size, const Color& c, bool bevel = false) {
        MeshBuilder& mb = Mesh(m, at.x, at.z);
        mb.SetColor(c);
        if (bevel) mb.BevelledBox(at, size, std::min(0.4f, std::min(size.x, size.z) * 0.15f));
        else mb.Box(at, size);
    }
    GameObject* Trigger(const std::string& name, GameObject* parent, const Vector3& center, const Vector3& size,
                        const std::string& tag, int layer = layers::kIgnoreCamera) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(center);
        go->SetTag(tag);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }

    // ---- city parts -----------------------------------------------------
    void PlanGrid();
    bool ZSegment(int i, int j) const { return j != riverRow_ || std::find(bridges_.begin(), bridges_.end(), i) != bridges_.end(); }
    int Degree(int i, int j) const;
    bool Signalled(int i, int j) const { return signalled_.count(i * 100 + j) != 0; }
    void Roads();
    void RoadSegment(const CityRect& r, bool alongX);
    void Blocks();
    void Block(const CityRect& r, bool edge);
    void RiverRow();
    void Buildings(const CityRect& lot, const std::vector<CityRect>& reserved);
    void Building(const CityRect& f, int floors, const Color& c, const CityRect& lot);
    void Tree(const Vector3& at, float scale = 1);
    void Lamp(const Vector3& at, const Vector3& toRoad);
    void StreetFurniture();
    void Signals();
    void SignalHead(int intersection, const Vector3& center, const Vector3& dir, bool crossing);
    void Lanes();
    void Stations();
    void StationBuilding(const CityRect& r, bool gas, int number);
    void Spots();
    // For each start point, a kerb 60-150 m ahead on its lane and, as that kerb's destination,
    // one whose bay is 300-500 m further along the same road with no station forecourt
    // between, so a newcomer's first ride is one straight drive (else one 300-500 m drive
    // with a single turn, else the nearest such bay elsewhere). A start whose kerbs ahead
    // are taken moves back along its lane. Adds both kerbs to `chosen`; road works keep off
    // these lanes later.
    void FirstRideSpots(const std::vector<Kerb>& cands, std::vector<Kerb>& chosen, std::vector<int>& fixedDestination);
    // The nearest free kerb 60-150 m ahead on the lane, or -1.
    int FirstKerbAhead(const LaneFrame& lane, const std::vector<Kerb>& cands, const std::vector<Kerb>& chosen) const;
    // Moves the start back along its lane to a block behind the next free kerb; that kerb, or -1.
    int MoveStartBehindFreeKerb(CityStart& start, LaneFrame& lane, const std::vector<Kerb>& cands,
                                const std::vector<Kerb>& chosen, const std::vector<Vector3>& stations);
    // The destination kerb of a first ride from kerb `spot`, or -1.
    int FirstDestination(const LaneFrame& lane, int spot, const std::vector<Kerb>& cands, const std::vector<Kerb>& chosen,
                         const std::vector<Vector3>& stations) const;
    // A kerb inside the city, clear of the chosen spots and the station lots.
    bool SpotFree(const Kerb& k, const std::vector<Kerb>& chosen) const;
    // The lane points of every station's forecourt volume.
    std::vector<Vector3> StationLanes() const;
    void PickAndStart();
    void Coins();
    void Hurdles();
    void Volumes();
    void Flush();

    GameObject* env_;
    const CitySettings& settings_;
    CityLayout& L_;
    NavBuildInput& nav_;
    Rng rng_;

    std::vector<float> xs_, zs_;
    int riverRow_ = -1;
    std::vector<int> bridges_;
    std::map<int, int> signalled_;  // i * 100 + j -> index into signalObjects_
    std::vector<CityRect> stationLots_;
    std::map<std::pair<int, int>, std::unique_ptr<MeshBuilder>> chunks_;
    std::vector<Vector3> colVerts_;
    std::vector<uint32_t> colIdx_;
    std::map<long long, Ref<WayControl>> stopNodes_;  // keyed by the approach, see ApproachKey
    std::vector<Ref<SignalScript>> approachSignals_;
    std::vector<long long> approachKeys_;

    GameObject* staticRoot_ = nullptr;
    GameObject* buildingsRoot_ = nullptr;
    GameObject* signalsRoot_ = nullptr;
    GameObject* gameplayRoot_ = nullptr;
};

// An approach is an intersection and the travel direction into it.
long long ApproachKey(int i, int j, int dirIndex) { return (static_cast<long long>(i) * 1000 + j) * 4 + dirIndex; }
int DirIndex(const Vector3& d) { return d.x > 0.5f ? 0 : d.x < -0.5f ? 1 : d.z > 0.5f ? 2 : 3; }

void Builder::PlanGrid() {
    // 11 to 13 spacings of 70-100 m that add up exactly to the city's width.
    auto lines = [&](std::vector<float>& out) {
        int n = rng_.Range(11, 14);
        std::vector<float> w(n);
        float sum = 0;
        for (float& v : w) sum += (v = rng_.Range(0.5f, 1.5f));
        const float extra = 2 * kCityHalf - 70.0f * n;
        float pos = -kCityHalf;
        out.push_back(pos);
        for (int k = 0; k < n; ++k) out.push_back(pos += 70.0f + w[k] * extra / sum);
        out.back() = kCityHalf;
    };
    lines(xs_);
    lines(zs_);
    L_.roadX = xs_;
    L_.roadZ = zs_;
    // The river takes the widest block row near the middle; three roads cross it on bridges.
    int n = static_cast<int>(zs_.size());
    float best = -1;
    for (int j = n / 3; j < n - n / 3 && j + 1 < n; ++j)
        if (zs_[j + 1] - zs_[j] > best) best = zs_[j + 1] - zs_[j], riverRow_ = j;
    int m = static_cast<int>(xs_.size());
    bridges_ = {m / 5, m / 2, m - 1 - m / 5};
    // Signals on about a third of the inner four-way crossings.
    for (int i = 1; i + 1 < m; ++i)
        for (int j = 1; j + 1 < n; ++j)
            if (Degree(i, j) == 4 && (i + j) % 2 == 0 && rng_.Chance(0.6f)) signalled_[i * 100 + j] = 0;
    L_.river.bounds = {-kOuter, (zs_[riverRow_] + zs_[riverRow_ + 1]) * 0.5f - kRiverHalf, kOuter,
                       (zs_[riverRow_] + zs_[riverRow_ + 1]) * 0.5f + kRiverHalf};
}

int Builder::Degree(int i, int j) const {
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size()), d = 0;
    if (i > 0) ++d;
    if (i + 1 < m) ++d;
    if (j > 0 && ZSegment(i, j - 1)) ++d;
    if (j + 1 < n && ZSegment(i, j)) ++d;
    return d;
}

void Builder::RoadSegment(const CityRect& r, bool alongX) {
    float len = alongX ? r.width() : r.depth();
    if (len <= 2 * kCrossing + 1) return;
    // Zebra crossings at both ends, lane markings between; all of it is Road so routes pass through.
    CityRect a = r, mid = r, b = r;
    if (alongX) {
        a.x1 = r.x0 + kCrossing, b.x0 = r.x1 - kCrossing, mid.x0 = a.x1, mid.x1 = b.x0;
    } else {
        a.z1 = r.z0 + kCrossing, b.z0 = r.z1 - kCrossing, mid.z0 = a.z1, mid.z1 = b.z0;
    }
    Surface(a, 0, Color::white(), kRoadArea, kZebra, {1, 1}, alongX);
    Surface(b, 0, Color::white(), kRoadArea, kZebra, {1, 1}, alongX);
    Surface(mid, 0, Color::white(), kRoadArea, kRoadMat, {1, (len - 2 * kCrossing) / 10.0f}, alongX);
    L_.roads.push_back(r);
}

void Builder::Roads() {
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            CityRect c{xs_[i] - kRoadHalf, zs_[j] - kRoadHalf, xs_[i] + kRoadHalf, zs_[j] + kRoadHalf};
            Surface(c, 0, kRoadColor, kRoadArea);
            L_.roads.push_back(c);
            if (i + 1 < m) RoadSegment({xs_[i] + kRoadHalf, zs_[j] - kRoadHalf, xs_[i + 1] - kRoadHalf, zs_[j] + kRoadHalf}, true);
            if (j + 1 < n && ZSegment(i, j)) {
                CityRect seg{xs_[i] - kRoadHalf, zs_[j] + kRoadHalf, xs_[i] + kRoadHalf, zs_[j + 1] - kRoadHalf};
                RoadSegment(seg, false);
                if (j == riverRow_) {
                    // Bridge: deck slab, piers and railings over the channel.
                    float zc = L_.river.bounds.center().z;
                    CityRect deck{xs_[i] - kRoadHalf - kPave, L_.river.bounds.z0 - 2, xs_[i] + kRoadHalf + kPave,
                                  L_.river.bounds.z1 + 2};
                    L_.river.bridges.push_back(deck);
                    Prop(kLit, {xs_[i], -0.6f, zc}, {deck.width(), 1.1f, deck.depth()}, Color::Hex(0xA59E92));
                    for (float s : {-1.0f, 1.0f}) {
                        Prop(kLit, {xs_[i] + s * (kRoadHalf + kPave - 0.2f), 0.75f, zc}, {0.3f, 1.2f, deck.depth()},
                             Color::Hex(0xE9E4DA), true);
                        Prop(kLit, {xs_[i] + s * 6, -2.0f, zc}, {1.6f, 2.2f, 1.6f}, Color::Hex(0x8E877C));
                    }
                }
            }
        }
}

void Builder::Block(const CityRect& r, bool edge) {
    // Pavement ring, then the lot inside it.
    CityRect s{r.x0, r.z0, r.x1, r.z0 + kPave}, nrt{r.x0, r.z1 - kPave, r.x1, r.z1};
    CityRect w{r.x0, r.z0 + kPave, r.x0 + kPave, r.z1 - kPave}, e{r.x1 - kPave, r.z0 + kPave, r.x1, r.z1 - kPave};
    for (const CityRect& p : {s, nrt, w, e}) {
        Surface(p, kKerb, kPaveColor, kWalk);
        L_.pavements.push_back(p);
    }
    Kerbs(r, kKerb);
    CityRect lot{r.x0 + kPave, r.z0 + kPave, r.x1 - kPave, r.z1 - kPave};
    bool park = edge || rng_.Chance(0.12f);
    bool hasStationLot = false;
    for (const auto& sl : stationLots_) hasStationLot = hasStationLot || sl.Overlaps(lot);
    if (park && !hasStationLot) {
        Surface(lot, kKerb, kGrass, kWalk);
        L_.parks.push_back(lot);
        // Gravel paths crossing the park, trees and benches.
        Prop(kLit, lot.center(kKerb + 0.01f), {lot.width(), 0.02f, 2.5f}, Color::Hex(0xD8CDB0));
        Prop(kLit, lot.center(kKerb + 0.01f), {2.5f, 0.02f, lot.depth()}, Color::Hex(0xD8CDB0));
        int trees = static_cast<int>(lot.width() * lot.depth() / 180.0f);
        for (int t = 0; t < trees; ++t) {
            float x = rng_.Range(lot.x0 + 3, lot.x1 - 3), z = rng_.Range(lot.z0 + 3, lot.z1 - 3);
            if (std::fabs(x - lot.center().x) < 3 || std::fabs(z - lot.center().z) < 3) continue;
            Tree({x, kKerb, z}, rng_.Range(0.8f, 1.4f));
        }
        for (int b = 0; b < 4; ++b) {
            Vector3 c = lot.center(kKerb) + Vector3{(b % 2 ? 1.0f : -1.0f) * 8, 0, (b < 2 ? 1.0f : -1.0f) * 2.6f};
            Prop(kLit, c + Vector3{0, 0.45f, 0}, {1.8f, 0.12f, 0.5f}, Color::Hex(0x9B6B43));
            Prop(kLit, c + Vector3{0, 0.22f, 0}, {1.6f, 0.44f, 0.3f}, Color::Hex(0x555A60));
        }
        return;
    }
    Surface(lot, kKerb, kLot, kNoNav);
    std::vector<CityRect> reserved;
    for (const auto& sl : stationLots_)
        if (sl.Overlaps(lot)) reserved.push_back(sl);
    Buildings(lot, reserved);
}

void Builder::Buildings(const CityRect& lot, const std::vector<CityRect>& reserved) {
    int nx = std::max(1, static_cast<int>(std::round(lot.width() / 22.0f)));
    int nz = std::max(1, static_cast<int>(std::round(lot.depth() / 22.0f)));
    float cw = lot.width() / nx, cd = lot.depth() / nz;
    float central = 1.0f - std::min(1.0f, lot.center().magnitude() / 600.0f);  // taller towards the centre
    for (int a = 0; a < nx; ++a)
        for (int b = 0; b < nz; ++b) {
            CityRect cell{lot.x0 + a * cw, lot.z0 + b * cd, lot.x0 + (a + 1) * cw, lot.z0 + (b + 1) * cd};
            bool inner = a > 0 && b > 0 && a + 1 < nx && b + 1 < nz;
            bool blocked = false;
            for (const auto& r : reserved) blocked = blocked || r.Overlaps(cell);
            if (blocked) continue;
            if (inner) {
                Tree(cell.center(kKerb), 1.2f);
                continue;
            }
            CityRect f{cell.x0 + 1, cell.z0 + 1, cell.x1 - 1, cell.z1 - 1};
            int maxFloors = 4 + static_cast<int>(16 * central * central + 4 * central);
            int floors = rng_.Range(2, std::clamp(maxFloors, 3, 21));
            if (rng_.Chance(0.08f)) floors = std::min(20, floors + 8);
            Building(f, floors, kPastels[rng_.Range(0, 8)], lot);
        }
}

void Builder::Building(const CityRect& f, int floors, const Color& c, const CityRect& lot) {
    const float base = kKerb, h = base + floors * 3.0f, shop = base + 3.5f;
    L_.buildings.push_back({f, h});
    Vector3 ctr = f.center();
    // Shell collider: one box per building.
    GameObject* shell = GameObject::Create("Building", buildingsRoot_);
    shell->SetLayer(layers::kBuilding);
    shell->transform()->SetLocalPosition(ctr + Vector3{0, (base + h) * 0.5f, 0});
    shell->AddComponent<BoxCollider>()->SetSize({f.width(), h - base, f.depth()});

    // Facade walls above the shop floor, windows one per 3 m each way.
    const Vector3 corners[4] = {{f.x0, 0, f.z0}, {f.x1, 0, f.z0}, {f.x1, 0, f.z1}, {f.x0, 0, f.z1}};
    const Vector3 outs[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const bool street[4] = {f.z0 - lot.z0 < 2, lot.x1 - f.x1 < 2, lot.z1 - f.z1 < 2, f.x0 - lot.x0 < 2};
    MeshBuilder& facade = Mesh(kFacade, ctr.x, ctr.z);
    facade.SetColor(c);
    float uShift = static_cast<float>(rng_.Range(0, 8)) * 0.125f;
    for (int i = 0; i < 4; ++i) {
        Vector3 p = corners[i], q = corners[(i + 1) % 4];
        float len = Vector3::Distance(p, q);
        Vector3 a{p.x, shop, p.z}, b{q.x, shop, q.z}, cc{q.x, h, q.z}, d{p.x, h, p.z};
        facade.Quad(a, b, cc, d, outs[i], {0, 0}, {std::round(len / 3.6f) / 4.0f, (h - shop) / 12.0f});
        if (settings_.night) {
            Vector3 o = outs[i] * 0.03f;
            MeshBuilder& lit = Mesh(kWindowsLit, ctr.x, ctr.z);
            lit.SetColor(Color::white());
            lit.Quad(a + o, b + o, cc + o, d + o, outs[i], {uShift, uShift}, {uShift + std::round(len / 3.6f) / 8.0f, uShift + (h - shop) / 24.0f});
        }
    }
    // Shop floor: a darker band with glazing and an awning on the street sides.
    Color shopColor = c * 0.78f;
    shopColor.a = 1;
    Prop(kLit, ctr + Vector3{0, (base + shop) * 0.5f, 0}, {f.width() - 0.2f, shop - base, f.depth() - 0.2f}, shopColor);
    const Color awnings[4] = {kAccentRed, Color::Hex(0x2FA84F), Color::Hex(0x3B8FD1), Color::Hex(0xFFC21A)};
    for (int i = 0; i < 4; ++i) {
        if (!street[i]) continue;
        // Shop units of about 6 m, each with its window and its own short awning.
        Vector3 p = corners[i], q = corners[(i + 1) % 4];
        float len = Vector3::Distance(p, q);
        int units = std::max(1, static_cast<int>(len / 6.0f));
        Vector3 along = (q - p) * (1.0f / len);
        bool alongX = i % 2 == 0;
        for (int u = 0; u < units; ++u) {
            Vector3 mid = p + along * ((u + 0.5f) * len / units);
            float w = len / units - 1.6f;
            Vector3 glassSize = alongX ? Vector3{w, 2.0f, 0.1f} : Vector3{0.1f, 2.0f, w};
            Prop(kLit, mid + outs[i] * 0.02f + Vector3{0, base + 1.4f, 0}, glassSize,
                 settings_.night ? Color::Hex(0xFFD27A) : Color::Hex(0x6F8CA8));
            if (rng_.Chance(0.45f)) continue;
            Vector3 awnSize = alongX ? Vector3{w + 0.4f, 0.15f, 1.4f} : Vector3{1.4f, 0.15f, w + 0.4f};
            Prop(kLit, mid + outs[i] * 0.7f + Vector3{0, shop - 0.35f, 0}, awnSize, awnings[rng_.Range(0, 4)]);
        }
    }
    // Roof: cap, parapet and a plant room.
    Prop(kLit, ctr + Vector3{0, h + 0.05f, 0}, {f.width(), 0.1f, f.depth()}, Color::Hex(0xD5D2CC));
    Prop(kLit, ctr + Vector3{0, h + 0.4f, f.depth() * 0.5f - 0.15f}, {f.width(), 0.7f, 0.3f}, c * 0.9f);
    Prop(kLit, ctr + Vector3{0, h + 0.4f, -f.depth() * 0.5f + 0.15f}, {f.width(), 0.7f, 0.3f}, c * 0.9f);
    Prop(kLit, ctr + Vector3{f.width() * 0.5f - 0.15f, h + 0.4f, 0}, {0.3f, 0.7f, f.depth()}, c * 0.9f);
    Prop(kLit, ctr + Vector3{-f.width() * 0.5f + 0.15f, h + 0.4f, 0}, {0.3f, 0.7f, f.depth()}, c * 0.9f);
    if (floors > 5)
        Prop(kLit, ctr + Vector3{f.width() * 0.15f, h + 1.2f, -f.depth() * 0.1f}, {f.width() * 0.3f, 2.2f, f.depth() * 0.3f},
             Color::Hex(0xBDB8B0), true);
}

void Builder::Tree(const Vector3& at, float scale) {
    Prop(kLit, at + Vector3{0, 1.2f * scale, 0}, {0.35f * scale, 2.4f * scale, 0.35f * scale}, Color::Hex(0x7A5230));
    MeshBuilder& mb = Mesh(kLit, at.x, at.z);
    mb.SetColor(Color::Hex(rng_.Chance(0.5f) ? 0x4E9A3A : 0x5DAA45));
    mb.Sphere(at + Vector3{0, 3.2f * scale, 0}, 1.7f * scale, 6);
}

void Builder::Lamp(const Vector3& at, const Vector3& toRoad) {
    Prop(kLit, at + Vector3{0, 3.0f, 0}, {0.18f, 6.0f, 0.18f}, kPole);
    Prop(kLit, at + toRoad * 0.8f + Vector3{0, 6.0f, 0}, {toRoad.x != 0 ? 1.8f : 0.14f, 0.14f, toRoad.z != 0 ? 1.8f : 0.14f}, kPole);
    Vector3 head = at + toRoad * 1.6f + Vector3{0, 5.85f, 0};
    Prop(settings_.night ? kGlow : kLit, head, {0.7f, 0.22f, 0.7f}, settings_.night ? Color::Hex(0xFFE2A0) : Color::Hex(0xDADADA));
    if (settings_.night) {
        // Soft pool of light under the lamp: a blended disc on the ground.
        MeshBuilder& mb = Mesh(kPool, head.x, head.z);
        mb.SetColor(Color::Hex(0xFFD27A, 0.55f));
        mb.Plane({head.x, 0.04f, head.z}, 11, 11);
    }
}

void Builder::StreetFurniture() {
    // Lamps and trees along the kerb of each pavement strip facing a road.
    for (const CityRect& p : L_.pavements) {
        bool alongX = p.width() > p.depth();
        float len = alongX ? p.width() : p.depth();
        if (len < 20) continue;
        Vector3 c = p.center(kKerb);
        // Which long edge faces a road: the one a road rectangle touches.
        Vector3 toRoad = alongX ? Vector3{0, 0, L_.OnRoad(c.x, p.z0 - 1) ? -1.0f : 1.0f}
                                : Vector3{L_.OnRoad(p.x0 - 1, c.z) ? -1.0f : 1.0f, 0, 0};
        float edge = alongX ? (toRoad.z < 0 ? p.z0 : p.z1) : (toRoad.x < 0 ? p.x0 : p.x1);
        int count = static_cast<int>(len / 32.0f);
        for (int k = 0; k < count; ++k) {
            float t = (k + 0.5f) / count;
            float along = alongX ? p.x0 + t * p.width() : p.z0 + t * p.depth();
            Vector3 at = alongX ? Vector3{along, kKerb, edge - toRoad.z * 0.6f} : Vector3{edge - toRoad.x * 0.6f, kKerb, along};
            if (k % 2 == 0) Lamp(at, toRoad);
            else Tree(at - toRoad * 1.2f, 0.8f);
        }
    }
}

void Builder::Blocks() {
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int i = -1; i < m; ++i)
        for (int j = -1; j < n; ++j) {
            if (j == riverRow_) continue;
            CityRect r{i < 0 ? -kOuter : xs_[i] + kRoadHalf, j < 0 ? -kOuter : zs_[j] + kRoadHalf,
                       i + 1 >= m ? kOuter : xs_[i + 1] - kRoadHalf, j + 1 >= n ? kOuter : zs_[j + 1] - kRoadHalf};
            Block(r, i < 0 || j < 0 || i + 1 >= m || j + 1 >= n);
        }
    RiverRow();
}

void Builder::RiverRow() {
    const int m = static_cast<int>(xs_.size());
    const float z0 = zs_[riverRow_] + kRoadHalf, z1 = zs_[riverRow_ + 1] - kRoadHalf;
    const CityRect& ch = L_.river.bounds;
    // Spans between bridges: pavements along the roads, grass banks, the channel.
    std::vector<float> cuts{-kOuter};
    for (int b : bridges_) cuts.push_back(xs_[b] - kRoadHalf), cuts.push_back(xs_[b] + kRoadHalf);
    cuts.push_back(kOuter);
    for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
        float x0 = cuts[k], x1 = cuts[k + 1];
        bool westRoad = k > 0, eastRoad = k + 2 < cuts.size();
        CityRect s{x0, z0, x1, z0 + kPave}, nrt{x0, z1 - kPave, x1, z1};
        for (const CityRect& p : {s, nrt}) {
            Surface(p, kKerb, kPaveColor, kWalk);
            L_.pavements.push_back(p);
        }
        float ix0 = westRoad ? x0 + kPave : x0, ix1 = eastRoad ? x1 - kPave : x1;
        for (int side = 0; side < 2; ++side) {
            bool road = side == 0 ? westRoad : eastRoad;
            if (!road) continue;
            CityRect p = side == 0 ? CityRect{x0, z0 + kPave, x0 + kPave, z1 - kPave} : CityRect{x1 - kPave, z0 + kPave, x1, z1 - kPave};
            Surface(p, kKerb, kPaveColor, kWalk);  // the bridge's footway over the channel
            L_.pavements.push_back(p);
        }
        bool sides[4] = {true, eastRoad, true, westRoad};
        Kerbs({x0, z0, x1, z1}, kKerb, 0, sides);
        CityRect bankS{ix0, z0 + kPave, ix1, ch.z0}, bankN{ix0, ch.z1, ix1, z1 - kPave};
        Surface(bankS, kKerb, kGrass, kWalk);
        Surface(bankN, kKerb, kGrass, kWalk);
        L_.parks.push_back(bankS);
        L_.parks.push_back(bankN);
        // Channel: stone walls down to the bed; the bed is solid but not walked on.
        CityRect bed{ix0, ch.z0, ix1, ch.z1};
        Surface(bed, kRiverBed, Color::Hex(0x5C6E6A), kNoNav);
        // The south wall faces north into the water (+Z), the north wall faces south.
        bool wallS[4] = {false, false, true, false}, wallN[4] = {true, false, false, false};
        Kerbs({ix0, ch.z0 - 0.01f, ix1, ch.z0}, kKerb, kRiverBed, wallS);
        Kerbs({ix0, ch.z1, ix1, ch.z1 + 0.01f}, kKerb, kRiverBed, wallN);
        for (float x = ix0 + 12; x < ix1 - 6; x += 24) {
            Tree({x, kKerb, z0 + kPave + 2.5f}, 0.9f);
            Tree({x + 12, kKerb, z1 - kPave - 2.5f}, 0.9f);
        }
    }
    // Water surface along the whole river (also under the bridges), drawn blended.
    DrawFlat(ch, kWaterLevel, kWaterColor, kWater);
    (void)m;
}

void Builder::SignalHead(int intersection, const Vector3& center, const Vector3& dir, bool crossing) {
    // Pole on the corner to the left of the approaching lane, before the junction, head facing the traffic.
    Vector3 left{-dir.z, 0, dir.x};
    Vector3 corner = center - dir * (kRoadHalf + 1.0f) + left * (kRoadHalf + 1.0f);
    corner.y = kKerb;
    Prop(kLit, corner + Vector3{0, 2.6f, 0}, {0.22f, 5.2f, 0.22f}, kPole);
    Vector3 arm = corner - left * 1.5f + Vector3{0, 5.0f, 0};
    Prop(kLit, (corner + Vector3{0, 5.0f, 0} + arm) * 0.5f, {std::fabs(left.x) * 3 + 0.14f, 0.14f, std::fabs(left.z) * 3 + 0.14f}, kPole);
    Vector3 head = arm + Vector3{0, -0.2f, 0};
    Vector3 face = -dir;
    Prop(kLit, head, {std::fabs(face.z) * 0.9f + std::fabs(face.x) * 0.5f, 2.6f, std::fabs(face.x) * 0.9f + std::fabs(face.z) * 0.5f},
         Color::Hex(0x23262B), true);
    // Back plate with a yellow rim so the head reads from afar.
    Prop(kLit, head - face * 0.28f, {std::fabs(face.z) * 1.3f + 0.05f, 3.0f, std::fabs(face.x) * 1.3f + 0.05f}, Color::Hex(0xFFC21A));

    GameObject* sig = GameObject::Create("Signal" + std::to_string(intersection) + "_" + std::to_string(DirIndex(dir)), signalsRoot_);
    sig->transform()->SetLocalPosition(center - dir * (kRoadHalf + 6.0f) + left * kLane + Vector3{0, 1.5f, 0});
    auto* script = sig->AddComponent<SignalScript>();
    script->cycleOffset = crossing ? SignalScript::kRedSeconds + SignalScript::kYellowSeconds : 0.0f;
    // Its own volume: the last 10 m of the approach lane.
    auto* own = sig->AddComponent<BoxCollider>();
    own->SetSize(dir.x != 0 ? Vector3{10, 3, 4.5f} : Vector3{4.5f, 3, 10});
    own->SetIsTrigger(true);
    // The red-light volume over the zebra, across the approach lane only.
    Vector3 redAt = center - dir * (kRoadHalf + kCrossing * 0.5f) + left * kLane + Vector3{0, 1.5f, 0};
    GameObject* red = Trigger("SignalTrigger", sig, redAt - sig->transform()->position(),
                              dir.x != 0 ? Vector3{kCrossing, 3, 4.5f} : Vector3{4.5f, 3, kCrossing}, "Traffic", layers::kDefault);
    script->SignalTrigger = red;

    // Three lamps, top to bottom red, yellow, green; each lens has its own shape (square, diamond, round).
    static MeshPtr lens[3];
    static MaterialPtr glow;
    if (!glow) {
        glow = std::make_shared<Material>("SignalLens", Color::white(), Shading::Unlit);
        glow->castShadows = false;
        MeshBuilder b;
        b.SetColor(Color::Hex(0xFF3B30)).Box({}, {0.52f, 0.52f, 0.1f});
        lens[0] = b.Build("LensRed");
        b.Clear();
        b.SetColor(Color::Hex(0xFFC21A)).SetTransform(Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 45), Vector3::one()));
        b.Box({}, {0.44f, 0.44f, 0.1f});
        lens[1] = b.Build("LensYellow");
        b.Clear();
        b.SetTransform(Matrix4x4::identity());
        b.SetColor(Color::Hex(0x35E07A)).Cylinder({}, 0.3f, 0.1f, 16, Axis::Z);
        lens[2] = b.Build("LensGreen");
    }
    const char* names[3] = {"Red", "Yellow", "Green"};
    const Color dim[3] = {Color::Hex(0x4A1614), Color::Hex(0x4A3A10), Color::Hex(0x143A22)};
    const Color lightColor[3] = {Color::Hex(0xFF3B30), Color::Hex(0xFFC21A), Color::Hex(0x35E07A)};
    for (int k = 0; k < 3; ++k) {
        Vector3 at = head + face * 0.27f + Vector3{0, 0.8f - k * 0.8f, 0};
        Prop(kLit, at - face * 0.02f, {std::fabs(face.z) * 0.56f + 0.04f, 0.56f, std::fabs(face.x) * 0.56f + 0.04f}, dim[k]);
        GameObject* lamp = GameObject::Create(names[k], sig);
        lamp->transform()->SetPosition(at + face * 0.04f);
        lamp->transform()->SetRotation(Quaternion::LookRotation(face));
        auto* light = lamp->AddComponent<Light>();
        light->type = LightType::Point;
        light->color = lightColor[k];
        light->intensity = 2.0f;
        light->range = 12.0f;
        light->shadows = false;
        lamp->AddComponent<MeshFilter>()->mesh = lens[k];
        auto* r = lamp->AddComponent<MeshRenderer>();
        r->sharedMaterial = glow;
        r->castShadows = false;
        (k == 0 ? script->Red : k == 1 ? script->Yellow : script->Green) = light;
    }
    approachSignals_.push_back(script);
    L_.signals.push_back({center - dir * (kRoadHalf + kCrossing + 1.5f) + left * kLane, dir, script});
}

void Builder::Signals() {
    int k = 0;
    for (auto& [key, index] : signalled_) {
        int i = key / 100, j = key % 100;
        index = k++;
        Vector3 c{xs_[i], 0, zs_[j]};
        const Vector3 dirs[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Vector3& d : dirs) {
            SignalHead(index, c, d, d.x != 0);
            approachKeys_.push_back(ApproachKey(i, j, DirIndex(d)));
        }
    }
}

void Builder::Lanes() {
    GameObject* traffic = GameObject::Create("TrafficNodes", env_);
    int chainIndex = 0;
    auto makeChains = [&](const std::vector<Vector3>& centres, const std::vector<std::pair<int, int>>& ids, Vector3 dir) {
        // Two chains along these intersection centres (one per direction), joined at both ends.
        std::vector<CityLaneChain> pair(2);
        std::vector<Transform*> tr[2];
        for (int side = 0; side < 2; ++side) {
            Vector3 d = side == 0 ? dir : -dir;
            Vector3 left{-d.z, 0, d.x};
            GameObject* lane = GameObject::Create("Lane" + std::to_string(chainIndex++), traffic);
            std::vector<size_t> order(centres.size());
            for (size_t k = 0; k < order.size(); ++k) order[k] = side == 0 ? k : order.size() - 1 - k;
            auto addNode = [&](const Vector3& p, long long stopKey) {
                GameObject* go = GameObject::Create("Node", lane);
                go->transform()->SetPosition(p + left * kLane);
                go->transform()->SetRotation(Quaternion::LookRotation(d));
                if (stopKey >= 0 && std::find(approachKeys_.begin(), approachKeys_.end(), stopKey) != approachKeys_.end())
                    stopNodes_[stopKey] = go->AddComponent<WayControl>();
                auto* node = go->AddComponent<Node>();
                node->parentPath = lane->name();
                node->directionLookAt = d;
                node->trafficNode = true;
                pair[side].points.push_back(go->transform()->position());
                pair[side].nodes.push_back(node);
                tr[side].push_back(go->transform());
            };
            for (size_t k = 0; k + 1 < order.size(); ++k) {
                Vector3 a = centres[order[k]], b = centres[order[k + 1]];
                float len = Vector3::Distance(a, b);
                addNode(a + d * (kRoadHalf + 1.0f), -1);
                int mids = std::max(1, static_cast<int>((len - 20) / 20.0f));
                for (int q = 1; q <= mids; ++q) addNode(a + d * (kRoadHalf + 1.0f + (len - 2 * kRoadHalf - 2 - 10) * q / (mids + 1)), -1);
                auto [bi, bj] = ids[order[k + 1]];
                addNode(b - d * (kRoadHalf + kCrossing + 1.5f), ApproachKey(bi, bj, DirIndex(d)));
            }
        }
        for (int side = 0; side < 2; ++side) {
            auto& t = tr[side];
            for (size_t k = 0; k < t.size(); ++k) {
                Node* node = t[k]->gameObject()->GetComponent<Node>();
                node->previousNode = k > 0 ? t[k - 1] : tr[1 - side].back();
                node->nextNode = k + 1 < t.size() ? t[k + 1] : tr[1 - side].front();
                node->firistNode = k == 0;
                node->lastNode = k + 1 == t.size();
            }
            L_.laneChains.push_back(std::move(pair[side]));
        }
    };
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int j = 0; j < n; ++j) {
        std::vector<Vector3> c;
        std::vector<std::pair<int, int>> ids;
        for (int i = 0; i < m; ++i) c.push_back({xs_[i], 0, zs_[j]}), ids.push_back({i, j});
        makeChains(c, ids, {1, 0, 0});
    }
    for (int i = 0; i < m; ++i) {
        std::vector<Vector3> c;
        std::vector<std::pair<int, int>> ids;
        for (int j = 0; j < n; ++j) {
            c.push_back({xs_[i], 0, zs_[j]}), ids.push_back({i, j});
            bool broken = j + 1 < n && !ZSegment(i, j);
            if (broken || j + 1 == n) {
                if (c.size() > 1) makeChains(c, ids, {0, 0, 1});
                c.clear(), ids.clear();
            }
        }
    }
    // Each signal holds the stop node of its own approach.
    for (size_t s = 0; s < approachSignals_.size(); ++s) {
        auto it = stopNodes_.find(approachKeys_[s]);
        if (it != stopNodes_.end() && approachSignals_[s]) approachSignals_[s]->wayControls.push_back(it->second);
    }
}

void Builder::StationBuilding(const CityRect& r, bool gas, int number) {
    Color accent = gas ? Color::Hex(0x35C46A) : Color::Hex(0xF28C28);
    Vector3 c = r.center(kKerb);
    Prop(kLit, c + Vector3{0, 0.02f, 0}, {r.width(), 0.04f, r.depth()}, Color::Hex(0xCFCBC3));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            Prop(kLit, c + Vector3{sx * (r.width() * 0.5f - 1.5f), 2.5f, sz * (r.depth() * 0.5f - 1.5f)}, {0.5f, 5, 0.5f}, Color::white());
    Prop(kLit, c + Vector3{0, 5.2f, 0}, {r.width(), 0.6f, r.depth()}, Color::white(), true);
    Prop(kLit, c + Vector3{0, 5.6f, 0}, {r.width() + 0.1f, 0.25f, r.depth() + 0.1f}, accent);
    for (int p = 0; p < 3; ++p)
        Prop(kLit, c + Vector3{(p - 1) * r.width() * 0.28f, 0.8f, 0}, {1.0f, 1.6f, 0.7f}, gas ? accent : Color::Hex(0x6C7480), true);
    Prop(kLit, c + Vector3{-r.width() * 0.5f + 1, 4.0f, 0}, {0.4f, 8.0f, 0.4f}, kPole);
    Prop(kLit, c + Vector3{-r.width() * 0.5f + 1, 8.5f, 0}, {2.4f, 2.4f, 0.4f}, accent, true);
    (void)number;
}

void Builder::Stations() {
    GameObject* root = GameObject::Create("Stations", gameplayRoot_);
    for (int k = 0; k < 7; ++k) {
        bool gas = k < 3;
        int number = gas ? k + 1 : k - 2;
        // Pick inner building blocks apart from each other, away from the river.
        for (int attempt = 0; attempt < 200; ++attempt) {
            int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
            int i = rng_.Range(0, m - 1), j = rng_.Range(0, n - 1);
            if (j == riverRow_) continue;
            CityRect block{xs_[i] + kRoadHalf, zs_[j] + kRoadHalf, xs_[i + 1] - kRoadHalf, zs_[j + 1] - kRoadHalf};
            CityRect lot{block.x0 + kPave, block.z0 + kPave, block.x1 - kPave, block.z1 - kPave};
            bool clash = false;
            for (const auto& s : stationLots_) clash = clash || Vector3::Distance(s.center(), lot.center()) < 150;
            if (clash) continue;
            // The forecourt faces the road to the south of the block; the trigger covers that road's kerb lane.
            CityRect f{lot.center().x - 15, lot.z0, lot.center().x + 15, lot.z0 + 16};
            stationLots_.push_back(f);
            StationBuilding(f, gas, number);
            Vector3 lane{f.center().x, 0, zs_[j] + kLane};
            std::string name = (gas ? "GasStation" : "ServiceStation") + std::to_string(number);
            GameObject* st = Trigger(name, root, lane + Vector3{0, 1.5f, 0}, {24, 3, 5}, gas ? "GasStation" : "ServiceStation");
            CityStation info{name, f.center(kKerb), lane, st, {}};
            if (!gas) {
                GameObject* marker = GameObject::Create("ServiceStationMarker" + std::to_string(number), st);
                marker->SetLayer(layers::kMapMarker);
                marker->transform()->SetLocalPosition({0, 70, 0});
                marker->AddComponent<MeshFilter>()->mesh = MeshBuilder::MakeCylinder(9, 0.5f, 16, Color::Hex(0xF28C28));
                static MaterialPtr markerMat = std::make_shared<Material>("MapMarker", Color::white(), Shading::Unlit);
                marker->AddComponent<MeshRenderer>()->sharedMaterial = markerMat;
                auto* tap = marker->AddComponent<BoxCollider>();
                tap->SetSize({18, 1, 18});
                tap->SetIsTrigger(true);
                marker->AddComponent<ServiceStationNumber>()->stationNo = number;
                info.marker = marker;
                L_.serviceStations.push_back(info);
            } else {
                L_.gasStations.push_back(info);
            }
            break;
        }
    }
}

void Builder::Spots() {
    GameObject* root = GameObject::Create("CustomerSpots", gameplayRoot_);
    // Candidate kerbs: mid-points of straight road segments on either side.
    std::vector<Kerb> cands;
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i + 1 < m; ++i)
            for (float s : {-1.0f, 1.0f}) {
                float x = (xs_[i] + xs_[i + 1]) * 0.5f + rng_.Range(-10.0f, 10.0f);
                const float mid = (xs_[i] + xs_[i + 1]) * 0.5f;
                cands.push_back({{x, kKerb, zs_[j] + s * (kRoadHalf + 1.5f)}, {x, 0, zs_[j] + s * kLane}, {0, 0, -s},
                                 {mid, 0, zs_[j] + s * kLane}});
            }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            if (j == riverRow_) continue;
            for (float s : {-1.0f, 1.0f}) {
                float z = (zs_[j] + zs_[j + 1]) * 0.5f + rng_.Range(-10.0f, 10.0f);
                const float mid = (zs_[j] + zs_[j + 1]) * 0.5f;
                cands.push_back({{xs_[i] + s * (kRoadHalf + 1.5f), kKerb, z}, {xs_[i] + s * kLane, 0, z}, {-s, 0, 0},
                                 {xs_[i] + s * kLane, 0, mid}});
            }
        }
    std::vector<Kerb> chosen;
    std::vector<int> fixedDestination;  // per chosen kerb: the destination a first ride set, else -1
    FirstRideSpots(cands, chosen, fixedDestination);
    for (int attempt = 0; attempt < 4000 && chosen.size() < 40; ++attempt) {
        const Kerb& k = cands[rng_.Range(0, static_cast<int>(cands.size()))];
        // Nobody waits right beside a start point: the first customer is the one ahead.
        bool atStart = false;
        for (const auto& p : L_.startPoints) atStart = atStart || Vector3::Distance(p.position, k.lane) < 45;
        if (!atStart && SpotFree(k, chosen)) chosen.push_back(k), fixedDestination.push_back(-1);
    }
    for (size_t s = 0; s < chosen.size(); ++s) {
        CitySpot spot{"CustomerSpot" + std::to_string(s), chosen[s].pave, chosen[s].lane, fixedDestination[s], {}};
        if (spot.destination >= 0) {
            L_.spots.push_back(spot);
            continue;
        }
        // A destination well across town.
        std::vector<int> far;
        for (size_t t = 0; t < chosen.size(); ++t)
            if (Vector3::Distance(chosen[t].lane, chosen[s].lane) > 320) far.push_back(static_cast<int>(t));
        if (far.empty())
            for (size_t t = 0; t < chosen.size(); ++t)
                if (spot.destination < 0 || Vector3::Distance(chosen[t].lane, chosen[s].lane) >
                                                Vector3::Distance(chosen[spot.destination].lane, chosen[s].lane))
                    spot.destination = static_cast<int>(t);
        if (!far.empty()) spot.destination = far[rng_.Range(0, static_cast<int>(far.size()))];
        if (spot.destination < 0) spot.destination = static_cast<int>(s);
        L_.spots.push_back(spot);
    }
    for (auto& spot : L_.spots) {
        const Kerb& k = chosen[&spot - L_.spots.data()];
        GameObject* go = GameObject::Create(spot.name, root);
        go->SetTag("FinalPositionPath");
        go->SetLayer(layers::kIgnoreCamera);
        go->transform()->SetPosition(spot.position);
        go->transform()->SetRotation(Quaternion::LookRotation(k.facing));
        auto* box = go->AddComponent<BoxCollider>();
        // In the spot's frame the lane lies ahead (the spot faces the road).
        box->SetCenter({0, 1.5f, Vector3::Distance(Vector3{spot.lanePoint.x, kKerb, spot.lanePoint.z}, spot.position)});
        box->SetSize({12, 3, 5});
        box->SetIsTrigger(true);
        // Where a customer picked up here is going: the destination spot's bay; the route
        // line leads to its second child.
        const CitySpot& dest = L_.spots[spot.destination];
        const Kerb& destKerb = chosen[static_cast<size_t>(spot.destination)];
        const Vector3 reachBay = destKerb.ReachBay();
        GameObject* fp = GameObject::Create("FinalPosition", go);
        fp->transform()->SetPositionAndRotation(reachBay, Quaternion::LookRotation(destKerb.facing));
        GameObject::Create("StandPoint", fp)->transform()->SetPosition(dest.position);
        GameObject::Create("Destination_" + dest.name, fp)->transform()->SetPosition(reachBay);
        auto* point = go->AddComponent<FinalPoint>();
        point->FinalPosition = fp->transform();
        spot.object = go;
        // The stopping bay on the lane, shown while the taxi's spot volume is near.
        static MeshPtr bay;
        static MaterialPtr bayMat;
        if (!bay) {
            MeshBuilder b;
            b.SetColor(Color::Hex(0xFFC21A));
            for (float s : {-1.0f, 1.0f}) {
                b.Box({s * 5.8f, 0.03f, 0}, {0.4f, 0.04f, 4.4f});
                b.Box({0, 0.03f, s * 2.0f}, {12.0f, 0.04f, 0.4f});
            }
            bay = b.Build("StopBay");
            bayMat = std::make_shared<Material>("StopBay", Color::white(), Shading::Unlit);
            bayMat->castShadows = false;
        }
        GameObject* bayGo = GameObject::Create("StopBay", go);
        bayGo->transform()->SetPosition(spot.lanePoint);
        bayGo->transform()->SetRotation(go->transform()->rotation());
        bayGo->AddComponent<MeshFilter>()->mesh = bay;
        bayGo->AddComponent<MeshRenderer>()->sharedMaterial = bayMat;
        go->AddComponent<ActivePathObject>()->Path = bayGo;
        // A little kerb-side sign marks the spot.
        Prop(kLit, spot.position + Vector3{0, 1.3f, 0} - k.facing * 0.5f, {0.1f, 2.6f, 0.1f}, kPole);
        Prop(kLit, spot.position + Vector3{0, 2.6f, 0} - k.facing * 0.5f, {0.7f, 0.7f, 0.7f}, Color::Hex(0xFFC21A), true);
    }
}

std::vector<Vector3> Builder::StationLanes() const {
    std::vector<Vector3> out;
    for (const auto& st : L_.gasStations) out.push_back(st.lanePoint);
    for (const auto& st : L_.serviceStations) out.push_back(st.lanePoint);
    return out;
}

bool Builder::SpotFree(const Kerb& k, const std::vector<Kerb>& chosen) const {
    if (std::fabs(k.lane.x) > kPlayHalf - 40 || std::fabs(k.lane.z) > kPlayHalf - 40) return false;
    for (const auto& c : chosen)
        if (Vector3::Distance(c.pave, k.pave) < 70) return false;
    for (const auto& s : stationLots_)
        if (s.Contains(k.pave.x, k.pave.z, 20)) return false;
    return true;
}

int Builder::FirstKerbAhead(const LaneFrame& lane, const std::vector<Kerb>& cands, const std::vector<Kerb>& chosen) const {
    int best = -1;
    for (size_t c = 0; c < cands.size(); ++c) {
        const float a = lane.Along(cands[c].lane);
        if (a >= kFirstSpotMin && a <= kFirstSpotMax && SpotFree(cands[c], chosen) &&
            (best < 0 || a < lane.Along(cands[static_cast<size_t>(best)].lane)))
            best = static_cast<int>(c);
    }
    return best;
}

int Builder::MoveStartBehindFreeKerb(CityStart& start, LaneFrame& lane, const std::vector<Kerb>& cands,
                                     const std::vector<Kerb>& chosen, const std::vector<Vector3>& stations) {
    for (size_t c = 0; c < cands.size(); ++c) {
        const float a = lane.Along(cands[c].lane);
        if (a <= kFirstSpotMax || a > kFirstSpotMax + 150 || !SpotFree(cands[c], chosen)) continue;
        for (float back = 70; back <= 130; back += 10) {
            // Between crossings and clear of station forecourts.
            const Vector3 p = cands[c].lane - lane.ahead * back;
            bool ok = true;
            for (float x : xs_) ok = ok && std::fabs(p.x - x) > kRoadHalf + 8;
            for (const Vector3& st : stations) ok = ok && Vector3::Distance(st, p) > 30;
            if (!ok) continue;
            start.position = Vector3{p.x, start.position.y, p.z};
            if (start.object) start.object->transform()->SetPosition(start.position);
            lane.from = Vector3{p.x, 0, p.z};
            return static_cast<int>(c);
        }
    }
    return -1;
}

int Builder::FirstDestination(const LaneFrame& lane, int spot, const std::vector<Kerb>& cands,
                              const std::vector<Kerb>& chosen, const std::vector<Vector3>& stations) const {
    const Kerb& first = cands[static_cast<size_t>(spot)];
    const float spotAt = lane.Along(first.lane);
    auto clearTo = [&](float end) {
        for (const Vector3& st : stations)
            if (const float a = lane.Along(st); a > -20 && a < end + 20) return false;
        return true;
    };
    auto usable = [&](const Kerb& k) { return SpotFree(k, chosen) && Vector3::Distance(k.pave, first.pave) >= 70; };
    // Straight on along the same road: the nearest bay in range.
    int dest = -1;
    float best = kFirstRideMax;
    for (size_t c = 0; c < cands.size(); ++c) {
        const float ride = lane.Along(cands[c].ReachBay()) - spotAt;
        if (lane.Along(cands[c].lane) - spotAt > kFirstRideMin && ride >= kFirstRideMin && ride <= best &&
            usable(cands[c]) && clearTo(spotAt + ride))
            dest = static_cast<int>(c), best = ride;
    }
    if (dest >= 0) return dest;
    // No room for it on this road: one turn at a crossing ahead onto a cross road, the bay
    // ahead in that lane's direction, chosen by the metres driven (spot to crossing to bay)
    // so the taxi needs no loop round a block to come at the bay from the right side.
    best = kFirstRideMax;
    for (size_t c = 0; c < cands.size(); ++c) {
        const Kerb& k = cands[c];
        // Keep-left: the pavement is on the left of the kerb lane's direction of travel.
        const Vector3 side = Vector3{k.pave.x - k.lane.x, 0, k.pave.z - k.lane.z};
        if (side.magnitude() < 0.1f) continue;
        const Vector3 l = side.normalized(), dir{l.z, 0, -l.x};
        if (std::fabs(Vector3::Dot(dir, lane.ahead)) > 0.1f) continue;  // not a cross road
        const Vector3 lanePt{k.lane.x, 0, k.lane.z};
        const float turnAt = Vector3::Dot(lanePt - lane.from, lane.ahead);
        const Vector3 crossing = lane.from + lane.ahead * turnAt;
        const Vector3 bay = k.ReachBay();
        const float leg = Vector3::Dot(Vector3{bay.x, 0, bay.z} - crossing, dir);
        const float ride = turnAt - spotAt + leg;
        if (turnAt - spotAt < 20 || leg < 40 || ride > best) continue;
        if (Vector3::Distance(first.lane, bay) < kFirstRideMin || Vector3::Distance(first.lane, k.lane) <= kFirstRideMin ||
            !usable(k) || !clearTo(turnAt))
            continue;
        bool clearLeg = true;
        for (const Vector3& st : stations) {
            const Vector3 d = Vector3{st.x, 0, st.z} - crossing;
            const float a = Vector3::Dot(d, dir);
            if ((d - dir * a).magnitude() < 0.5f && a > -20 && a < leg + 20) clearLeg = false;
        }
        if (clearLeg) dest = static_cast<int>(c), best = ride;
    }
    if (dest >= 0) return dest;
    // Nor that: the nearest bay at that distance anywhere (a turn or two).
    best = kFirstRideMax;
    for (size_t c = 0; c < cands.size(); ++c) {
        const float ride = Vector3::Distance(first.lane, cands[c].ReachBay());
        if (ride >= kFirstRideMin && ride <= best && Vector3::Distance(first.lane, cands[c].lane) > kFirstRideMin &&
            usable(cands[c]))
            dest = static_cast<int>(c), best = ride;
    }
    return dest;
}

void Builder::FirstRideSpots(const std::vector<Kerb>& cands, std::vector<Kerb>& chosen, std::vector<int>& fixedDestination) {
    // A station forecourt on the way would stop the ride with its dialog.
    const std::vector<Vector3> stations = StationLanes();
    for (CityStart& start : L_.startPoints) {
        LaneFrame lane{{start.position.x, 0, start.position.z}, start.rotation * Vector3::forward()};
        int spot = FirstKerbAhead(lane, cands, chosen);
        if (spot < 0) spot = MoveStartBehindFreeKerb(start, lane, cands, chosen, stations);
        if (spot < 0) continue;
        const int dest = FirstDestination(lane, spot, cands, chosen, stations);
        if (dest < 0) continue;
        start.firstRideSpot = static_cast<int>(chosen.size());
        chosen.push_back(cands[static_cast<size_t>(spot)]);
        chosen.push_back(cands[static_cast<size_t>(dest)]);
        fixedDestination.push_back(start.firstRideSpot + 1);
        fixedDestination.push_back(-1);
    }
}

void Builder::PickAndStart() {
    GameObject* picks = GameObject::Create("PickPoints", gameplayRoot_);
    L_.pickPointsRoot = picks;
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int k = 0; k < 8; ++k) {
        int i = 1 + (k * 3) % std::max(1, m - 2), j = 1 + (k * 5 + 2) % std::max(1, n - 2);
        if (j == riverRow_) j = (j + 2) % n;
        float x = (xs_[i] + xs_[std::min(i + 1, m - 1)]) * 0.5f;
        Vector3 p{x, kKerb, zs_[j] + kRoadHalf + 1.2f};
        GameObject* go = GameObject::Create("PickPoint" + std::to_string(k + 1), picks);
        go->transform()->SetPosition(p);
        go->transform()->SetRotation(Quaternion::LookRotation({0, 0, -1}));
        L_.pickPoints.push_back({p, go->transform()->rotation(), go});
    }
    GameObject* starts = GameObject::Create("taxiSpawnPoints", gameplayRoot_);
    const std::vector<Vector3> stations = StationLanes();
    for (int k = 0; k < 4; ++k) {
        int j = std::clamp(n / 2 + (k < 2 ? -1 : 1) * (1 + k % 2), 0, n - 1);
        if (j == riverRow_ || j == riverRow_ + 1) j = std::clamp(j + (k < 2 ? -1 : 1), 0, n - 1);
        Vector3 dir{k % 2 ? -1.0f : 1.0f, 0, 0};
        Vector3 left{-dir.z, 0, dir.x};
        // The middle block of the row, or the nearest one whose lane has no station forecourt
        // from just behind the start to past the first-ride spot (its volume opens a dialog).
        const int base = m / 2 - 1 + k % 2, back = k % 2 ? 1 : -1;
        auto startOn = [&](int i) { return Vector3{(xs_[i] + xs_[i + 1]) * 0.5f, 0.3f, zs_[j]} + left * kLane; };
        auto clear = [&](int i) {
            const Vector3 p = startOn(i);
            for (const Vector3& st : stations) {
                const float a = Vector3::Dot(st - p, dir);
                if (std::fabs(st.z - p.z) < 0.5f && a > -30 && a < kFirstSpotMax + 20) return false;
            }
            return std::fabs(p.x + dir.x * (kFirstSpotMax + 20)) < kCityHalf;
        };
        int i = base;
        for (int step : {0, back, -back, 2 * back, -2 * back})
            if (base + step >= 0 && base + step + 1 < m && clear(base + step)) {
                i = base + step;
                break;
            }
        Vector3 p = startOn(i);
        GameObject* go = GameObject::Create("SpawnPoint" + std::to_string(k + 1), starts);
        go->transform()->SetPositionAndRotation(p, Quaternion::LookRotation(dir));
        L_.startPoints.push_back({{p, go->transform()->rotation(), go}});
    }
}

void Builder::Coins() {
    GameObject* root = GameObject::Create("Coins", gameplayRoot_);
    static MeshPtr coin;
    static MaterialPtr mat;
    if (!coin) {
        MeshBuilder b;
        b.SetColor(Color::Hex(0xFFC21A)).Cylinder({}, 0.45f, 0.1f, 16, Axis::Z);
        b.SetColor(Color::Hex(0xFFE27A)).Cylinder({}, 0.3f, 0.12f, 16, Axis::Z);
        coin = b.Build("Coin");
        mat = std::make_shared<Material>("Coin", Color::white(), Shading::Lit);
        mat->emission = Color::Hex(0x3A2A00);
    }
    // Short rows of coins on random lanes.
    for (int row = 0; row < 12 && !L_.laneChains.empty(); ++row) {
        const CityLaneChain& lane = L_.laneChains[rng_.Range(0, static_cast<int>(L_.laneChains.size()))];
        if (lane.points.size() < 4) continue;
        size_t k = static_cast<size_t>(rng_.Range(0, static_cast<int>(lane.points.size()) - 1));
        Vector3 a = lane.points[k], b = lane.points[k + 1];
        if (Vector3::Distance(a, b) > 40 || std::fabs(a.x) > kPlayHalf - 20 || std::fabs(a.z) > kPlayHalf - 20) continue;
        for (int c = 0; c < 4; ++c) {
            Vector3 p = Vector3::Lerp(a, b, 0.2f + 0.2f * c) + Vector3{0, 1.0f, 0};
            GameObject* go = GameObject::Create("Coin", root);
            go->SetTag("coin");
            go->transform()->SetPositionAndRotation(p, Quaternion::LookRotation(b - a));
            go->AddComponent<MeshFilter>()->mesh = coin;
            go->AddComponent<MeshRenderer>()->sharedMaterial = mat;
            auto* s = go->AddComponent<SphereCollider>();
            s->SetRadius(0.8f);
            s->SetIsTrigger(true);
            L_.coins.push_back(p);
        }
    }
}

void Builder::Hurdles() {
    GameObject* root = GameObject::Create("RoadWorks", gameplayRoot_);
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    // Road works block a lane, but never where a taxi starts or a customer's bay is.
    auto clear = [this](const Vector3& at) {
        for (const auto& p : L_.startPoints)
            if (Vector3::Distance(p.position, at) < 60) return false;
        for (const auto& spot : L_.spots)
            if (Vector3::Distance(spot.lanePoint, at) < 25) return false;
        // Nor on the lane of a first ride, from its start to beyond its destination.
        for (const auto& p : L_.startPoints) {
            if (p.firstRideSpot < 0) continue;
            const Vector3 a{p.position.x, 0, p.position.z};
            const Vector3 b = L_.spots[static_cast<size_t>(L_.spots[static_cast<size_t>(p.firstRideSpot)].destination)].lanePoint;
            const Vector3 ab = b - a;
            const float t = std::clamp(Vector3::Dot(at - a, ab) / std::max(ab.sqrMagnitude(), 1.0f), 0.0f, 1.0f);
            if (Vector3::Distance(a + ab * t, Vector3{at.x, 0, at.z}) < 40) return false;
        }
        return true;
    };
    int k = 0;
    for (int attempt = 0; attempt < 40 && k < 4; ++attempt) {
        int j = rng_.Range(1, n - 1), i = rng_.Range(1, m - 2);
        if (j == riverRow_ || j == riverRow_ + 1) continue;
        float x = (xs_[i] + xs_[i + 1]) * 0.5f, z = zs_[j] + (k % 2 ? kLane : -kLane);
        if (!clear({x, 0, z})) continue;
        ++k;
        CityRect r{x - 6, z - 2.2f, x + 6, z + 2.2f};
        L_.hurdles.push_back(r);
        Trigger("RoadWorks" + std::to_string(k), root, r.center(1.0f), {12, 2, 4.4f}, "Hurdles", layers::kDefault);
        for (int c = 0; c < 5; ++c) {
            Vector3 at{r.x0 + c * 3.0f, 0.4f, r.z0 + 0.3f};
            Prop(kLit, at, {0.5f, 0.8f, 0.5f}, Color::Hex(0xF28C28), true);
            Prop(kLit, at + Vector3{0, 0.15f, 0}, {0.52f, 0.12f, 0.52f}, Color::white());
            Prop(kLit, Vector3{at.x, 0.4f, r.z1 - 0.3f}, {0.5f, 0.8f, 0.5f}, Color::Hex(0xF28C28), true);
        }
        Prop(kLit, {r.x0 - 0.2f, 0.6f, (r.z0 + r.z1) * 0.5f}, {0.3f, 0.9f, r.depth()}, kAccentRed);
        Prop(kLit, {r.x1 + 0.2f, 0.6f, (r.z0 + r.z1) * 0.5f}, {0.3f, 0.9f, r.depth()}, kAccentRed);
        Prop(kLit, r.center(0.02f), {11, 0.04f, 3.6f}, Color::Hex(0x7B6A55));
    }
}

void Builder::Volumes() {
    L_.playArea = {-kPlayHalf, -kPlayHalf, kPlayHalf, kPlayHalf};
    Trigger("PlayArea", gameplayRoot_, {0, 90, 0}, {2 * kPlayHalf, 200, 2 * kPlayHalf}, "Fail");
    GameObject* water = GameObject::Create("Water", gameplayRoot_);
    const CityRect& ch = L_.river.bounds;
    for (float x = -kOuter; x < kOuter; x += 100) {
        auto* go = Trigger("WaterVolume", water, {x + 50, (kRiverBed + kWaterLevel) * 0.5f + 0.2f, ch.center().z},
                           {100, kWaterLevel - kRiverBed + 0.4f, ch.depth()}, "water");
        go->AddComponent<waterScript>();
    }
    L_.rain = CameraRain::Create(env_)->gameObject();
}

void Builder::Flush() {
    TexturePtr tex[kMatCount];
    tex[kRoadMat] = TextureFactory::RoadMarkings();
    tex[kZebra] = TextureFactory::ZebraCrossing();
    tex[kFacade] = Facade(settings_.night);
    tex[kWindowsLit] = settings_.night ? NightWindows() : nullptr;
    tex[kPool] = TextureFactory::RadialGlow();
    MaterialPtr mats[kMatCount];
    const char* names[kMatCount] = {"CityLit", "Road", "Zebra", "Facade", "WindowsLit", "Water", "Glow", "LightPool"};
    const Shading shading[kMatCount] = {Shading::Lit, Shading::Lit, Shading::Lit, Shading::Lit, Shading::Additive,
                                        Shading::Lit, Shading::Unlit, Shading::Additive};
    for (int k = 0; k < kMatCount; ++k) {
        mats[k] = std::make_shared<Material>(names[k], Color::white(), shading[k]);
        mats[k]->mainTexture = tex[k];
        if (shading[k] == Shading::Additive || k == kWater) mats[k]->castShadows = false;
    }
    for (auto& [key, mb] : chunks_) {
        if (mb->vertexCount() == 0) continue;
        GameObject* go = GameObject::Create(std::string(names[key.second]) + "Region" + std::to_string(key.first), staticRoot_);
        go->AddComponent<MeshFilter>()->mesh = mb->Build(go->name());
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial = mats[key.second];
        r->castShadows = key.second == kLit || key.second == kFacade;
    }
    chunks_.clear();
    // Whatever small pieces remain are merged per region as well.
    StaticBatch::Combine(staticRoot_, kRegion);
    GameObject* ground = GameObject::Create("GroundCollider", staticRoot_);
    ground->SetLayer(layers::kRoad);
    ground->AddComponent<MeshCollider>()->SetMesh(TriangleMesh::Create(std::move(colVerts_), std::move(colIdx_), "CityGround"));
    // Grass beyond the city edge, drawn only, in tiles so the fog grades across it.
    GameObject* far = GameObject::Create("Countryside", staticRoot_);
    MeshBuilder country;
    country.SetColor(Color::Hex(0x62A844));
    for (float x = -1200; x < 1200; x += 40)
        for (float z = -1200; z < 1200; z += 40)
            if (x < -kOuter - 1 || x + 40 > kOuter + 1 || z < -kOuter - 1 || z + 40 > kOuter + 1)
                country.Plane({x + 20, -0.02f, z + 20}, 40, 40);
    far->AddComponent<MeshFilter>()->mesh = country.Build("Countryside");
    far->AddComponent<MeshRenderer>()->sharedMaterial = mats[kLit];
}

void Builder::Run() {
    L_.seed = settings_.seed;
    staticRoot_ = GameObject::Create("StaticGeometry", env_);
    buildingsRoot_ = GameObject::Create("Buildings", env_);
    signalsRoot_ = GameObject::Create("Signals", env_);
    L_.signalsRoot = signalsRoot_;
    gameplayRoot_ = GameObject::Create("CityGameplay", env_);
    Light* sun = GameObject::Create("Sun", env_)->AddComponent<Light>();
    RenderSettings::ApplyLook(settings_.night ? RenderLook::Night() : RenderLook::Day(), sun);

    PlanGrid();
    // Station lots are chosen before the blocks are filled so buildings leave room.
    Stations();
    Roads();
    Blocks();
    StreetFurniture();
    Signals();
    Lanes();
    PickAndStart();  // the start points first: each wants a first-ride spot ahead of it
    Spots();
    Coins();
    Hurdles();
    Volumes();
    Flush();
}

}  // namespace

const CityLayout& CityGenerator::Build(GameObject* environmentRoot, const CitySettings& settings) {
    static CityLayout empty;
    if (!environmentRoot) {
        Debug::LogError("CityGenerator: no environment root");
        return empty;
    }
    root_ = environmentRoot->AddComponent<CityRoot>();
    navInput_ = {};
    navInput_.settings.cellSize = 0.4f;
    navInput_.settings.tileSize = 128;
    navInput_.settings.threads = settings.navThreads;
    Builder(environmentRoot, settings, root_->layout, navInput_).Run();
    if (settings.navMesh) {
        // The game (a data folder is set) keeps the mesh in the machine's cache
        // folder, so a fresh profile loads what any other profile built.
        std::string folder = settings.navCacheFolder;
        if (folder.empty() && !Application::persistentDataPath().empty()) {
            folder = NavMeshCache::UserFolder().string();
            if (folder.empty()) folder = Application::persistentDataPath();
        }
        if (folder.empty()) {
            root_->navMesh = NavMeshBuilder::Build(navInput_);
        } else {
            auto result = NavMeshCache::LoadOrBuild(navInput_, folder);
            root_->navMesh = std::move(result.mesh);
            root_->navLoadedFromCache = result.loadedFromCache;
        }
        if (!root_->navMesh) Debug::LogError("CityGenerator: the navigation mesh could not be built");
    }
    root_->Publish();
    return root_->layout;
}

const CityLayout& CityGenerator::layout() const {
    static CityLayout empty;
    return root_ ? root_->layout : empty;
}

}  // namespace content
