#pragma once
// Builds one city for CityGenerator::Build: created on the stack there, it
// owns the random stream, the grid plan and the geometry gathered per region
// until Flush hands it to meshes and colliders. Its parts live in their own
// files: the road network (grid, roads, bridges, signals, lanes), the blocks
// and buildings (pavements, parks, buildings, street furniture, the river
// row) and the gameplay points (stations, customer spots, starts, coins, road
// works, volumes); CityBuilder.cpp runs them in order and merges the result.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/city/CityBuilderCommon.h"
#include "content/city/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/traffic/Node.h"
#include "game/taxi/SignalScript.h"

namespace content::city_builder {

class CityBuilder {
public:
    CityBuilder(GameObject* env, const CitySettings& s, CityLayout& layout, NavBuildInput& nav)
        : env_(env), settings_(s), L_(layout), nav_(nav), rng_{s.seed * 0x100000001B3ull + 17} {}

    void Run();

private:
    // ---- geometry sinks -------------------------------------------------
    MeshBuilder& Mesh(Mat m, float x, float z) {
        // Details merge in smaller regions, so that the far ones can be left out.
        const float size = m == kDetail ? kDetailRegion : kRegion;
        const int n = static_cast<int>(std::ceil(2 * kOuter / size));
        int rx = std::clamp(static_cast<int>((x + kOuter) / size), 0, n - 1);
        int rz = std::clamp(static_cast<int>((z + kOuter) / size), 0, n - 1);
        auto& slot = chunks_[{rx * n + rz, m}];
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
    void DrawFlat(const CityRect& r, float y, const Color& c, Mat m, Vector2 uv1 = {1, 1},
                  bool alongX = false) {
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
                if (alongX)
                    mb.Quad(a, d, cc, b, {0, 1, 0}, {fz0 * uv1.x, fx0 * uv1.y}, {fz1 * uv1.x, fx1 * uv1.y});
                else
                    mb.Quad(a, b, cc, d, {0, 1, 0}, {fx0 * uv1.x, fz0 * uv1.y}, {fx1 * uv1.x, fz1 * uv1.y});
            }
    }
    // An up-facing rectangle: drawn, solid and (unless kNoNav) walked on.
    void Surface(const CityRect& r, float y, const Color& c, unsigned char area, Mat m = kLit,
                 Vector2 uv1 = {1, 1}, bool alongX = false) {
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
        if (bevel)
            mb.BevelledBox(at, size, std::min(0.4f, std::min(size.x, size.z) * 0.15f));
        else
            mb.Box(at, size);
    }
    GameObject* Trigger(const std::string& name, GameObject* parent, const Vector3& center,
                        const Vector3& size, const std::string& tag, int layer = layers::kIgnoreCamera) {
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
    bool ZSegment(int i, int j) const {
        return j != riverRow_ || std::find(bridges_.begin(), bridges_.end(), i) != bridges_.end();
    }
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
    void FirstRideSpots(const std::vector<Kerb>& cands, std::vector<Kerb>& chosen,
                        std::vector<int>& fixedDestination);
    // The nearest free kerb 60-150 m ahead on the lane, or -1.
    int FirstKerbAhead(const LaneFrame& lane, const std::vector<Kerb>& cands,
                       const std::vector<Kerb>& chosen) const;
    // Moves the start back along its lane to a block behind the next free kerb; that kerb, or -1.
    int MoveStartBehindFreeKerb(CityStart& start, LaneFrame& lane, const std::vector<Kerb>& cands,
                                const std::vector<Kerb>& chosen, const std::vector<Vector3>& stations);
    // The destination kerb of a first ride from kerb `spot`, or -1.
    int FirstDestination(const LaneFrame& lane, int spot, const std::vector<Kerb>& cands,
                         const std::vector<Kerb>& chosen, const std::vector<Vector3>& stations) const;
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

}  // namespace content::city_builder
