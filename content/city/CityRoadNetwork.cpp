/*
 * Plans a random street grid and turns it into road surfaces, bridges, signal heads and linked
 * traffic nodes. PlanGrid comes first, since the other steps read the road lines, river row and
 * signalled crossings it sets. Signals must run before Lanes: Lanes gives a stop control only to
 * approaches already listed in approachKeys_, then hands it to the signal at the same index in
 * approachSignals_. Traffic keeps to the left, so the travel direction fixes where lanes, poles
 * and trigger volumes lie.
 */
#include "content/city/CityBuilder.h"

#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

// The city's road network: the grid plan with its river row, bridges and signalled
// crossings, the road surfaces, the signal heads and the traffic lanes.
namespace content::city_builder {
namespace {

// An approach is an intersection and the travel direction into it.
long long ApproachKey(int i, int j, int dirIndex) {
    // Unique while j stays below 1000 and dirIndex within 0 to 3: intersection (3, 7) with
    // dirIndex 2 gives 3007 * 4 + 2 = 12030. Keys are not negative, which leaves -1 free to mean
    // "no stop" in Lanes.
    return (static_cast<long long>(i) * 1000 + j) * 4 + dirIndex;
}
int DirIndex(const Vector3& d) { return d.x > 0.5f ? 0 : d.x < -0.5f ? 1 : d.z > 0.5f ? 2 : 3; }

}  // namespace

void CityBuilder::PlanGrid() {
    // 11 to 13 spacings of 70-100 m that add up exactly to the city's width.
    auto lines = [&](std::vector<float>& out) {
        int n = rng_.Range(11, 14);
        std::vector<float> w(n);
        float sum = 0;
        for (float& v : w) sum += (v = rng_.Range(0.5f, 1.5f));
        // The slack left after giving each spacing 70 m, shared out by weight: with a sum of 12,
        // weight 1.5 takes an eighth of it and 0.5 a twenty-fourth.
        const float extra = 2 * kCityHalf - 70.0f * n;
        float pos = -kCityHalf;
        out.push_back(pos);
        for (int k = 0; k < n; ++k) out.push_back(pos += 70.0f + w[k] * extra / sum);
        // Removes the running sum's rounding error, so the last road lies exactly on the city's
        // edge.
        out.back() = kCityHalf;
    };
    lines(xs_);
    lines(zs_);
    L_.roadX = xs_;
    L_.roadZ = zs_;
    // The river takes the widest block row near the middle; three roads cross it on bridges.
    int n = static_cast<int>(zs_.size());
    float best = -1;
    // Searches the middle third only: for 13 lines j runs from 4 to 8. Row j is the strip between
    // lines j and j + 1, and the strict comparison keeps the first of equally wide rows.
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

// Counts the streets meeting at (i, j). Neighbours along X are joined whenever they exist, while
// those along Z also need ZSegment, so an inner intersection beside one missing street has degree
// 3 and PlanGrid gives it no signals.
int CityBuilder::Degree(int i, int j) const {
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size()), d = 0;
    if (i > 0) ++d;
    if (i + 1 < m) ++d;
    if (j > 0 && ZSegment(i, j - 1)) ++d;
    if (j + 1 < n && ZSegment(i, j)) ++d;
    return d;
}

void CityBuilder::RoadSegment(const CityRect& r, bool alongX) {
    float len = alongX ? r.width() : r.depth();
    // A stretch too short for two zebras and more than 1 m of lane between them gets neither a
    // surface nor an entry in L_.roads.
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
    // The marking texture repeats once per 10 m of the middle part, so 60 m gets 6 repeats and the
    // markings keep their size whatever the block's length.
    Surface(mid, 0, Color::white(), kRoadArea, kRoadMat, {1, (len - 2 * kCrossing) / 10.0f}, alongX);
    L_.roads.push_back(r);
}

void CityBuilder::Roads() {
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            // Each intersection lays its own square and just the segments towards +X and +Z, so no
            // stretch is laid twice.
            CityRect c{xs_[i] - kRoadHalf, zs_[j] - kRoadHalf, xs_[i] + kRoadHalf, zs_[j] + kRoadHalf};
            Surface(c, 0, kRoadColor, kRoadArea);
            L_.roads.push_back(c);
            if (i + 1 < m)
                RoadSegment(
                    {xs_[i] + kRoadHalf, zs_[j] - kRoadHalf, xs_[i + 1] - kRoadHalf, zs_[j] + kRoadHalf},
                    true);
            if (j + 1 < n && ZSegment(i, j)) {
                CityRect seg{xs_[i] - kRoadHalf, zs_[j] + kRoadHalf, xs_[i] + kRoadHalf,
                             zs_[j + 1] - kRoadHalf};
                RoadSegment(seg, false);
                if (j == riverRow_) {
                    // Bridge: deck slab, piers and railings over the channel.
                    float zc = L_.river.bounds.center().z;
                    CityRect deck{xs_[i] - kRoadHalf - kPave, L_.river.bounds.z0 - 2,
                                  xs_[i] + kRoadHalf + kPave, L_.river.bounds.z1 + 2};
                    L_.river.bridges.push_back(deck);
                    Prop(kLit, {xs_[i], -0.6f, zc}, {deck.width(), 1.1f, deck.depth()}, Color::Hex(0xA59E92));
                    for (float s : {-1.0f, 1.0f}) {
                        Prop(kLit, {xs_[i] + s * (kRoadHalf + kPave - 0.2f), 0.75f, zc},
                             {0.3f, 1.2f, deck.depth()}, Color::Hex(0xE9E4DA), true);
                        // The pier spans heights -3.1 to -0.9 and the deck's underside is at
                        // -1.15, so the two overlap by 0.25 m and leave no gap.
                        Prop(kLit, {xs_[i] + s * 6, -2.0f, zc}, {1.6f, 2.2f, 1.6f}, Color::Hex(0x8E877C));
                    }
                }
            }
        }
}

// dir is the travel direction into the junction and must be a unit vector along X or Z: the boxes
// are not rotated, so their sizes pick the long side from its components.
void CityBuilder::SignalHead(int intersection, const Vector3& center, const Vector3& dir, bool crossing) {
    // Pole on the corner to the left of the approaching lane, before the junction, head facing the traffic.
    Vector3 left{-dir.z, 0, dir.x};
    Vector3 corner = center - dir * (kRoadHalf + 1.0f) + left * (kRoadHalf + 1.0f);
    corner.y = kKerb;
    Prop(kLit, corner + Vector3{0, 2.6f, 0}, {0.22f, 5.2f, 0.22f}, kPole);
    Vector3 arm = corner - left * 1.5f + Vector3{0, 5.0f, 0};
    Prop(kLit, (corner + Vector3{0, 5.0f, 0} + arm) * 0.5f,
         {std::fabs(left.x) * 3 + 0.14f, 0.14f, std::fabs(left.z) * 3 + 0.14f}, kPole);
    Vector3 head = arm + Vector3{0, -0.2f, 0};
    Vector3 face = -dir;
    Prop(kLit, head,
         {std::fabs(face.z) * 0.9f + std::fabs(face.x) * 0.5f, 2.6f,
          std::fabs(face.x) * 0.9f + std::fabs(face.z) * 0.5f},
         Color::Hex(0x23262B), true);
    // Back plate with a yellow rim so the head reads from afar.
    Prop(kLit, head - face * 0.28f,
         {std::fabs(face.z) * 1.3f + 0.05f, 3.0f, std::fabs(face.x) * 1.3f + 0.05f}, Color::Hex(0xFFC21A));

    GameObject* sig = GameObject::Create(
        "Signal" + std::to_string(intersection) + "_" + std::to_string(DirIndex(dir)), signalsRoot_);
    // A world position set as a local one, so signalsRoot_ has to sit unrotated and unscaled at
    // the origin.
    sig->transform()->SetLocalPosition(center - dir * (kRoadHalf + 6.0f) + left * kLane +
                                       Vector3{0, 1.5f, 0});
    auto* script = sig->AddComponent<SignalScript>();
    // Both approaches along X share this offset and both along Z use 0, which keeps opposite heads
    // in step and sets the two roads apart in the cycle.
    script->cycleOffset = crossing ? SignalScript::kRedSeconds + SignalScript::kYellowSeconds : 0.0f;
    // Its own volume: the last 10 m of the approach lane.
    auto* own = sig->AddComponent<BoxCollider>();
    // Centred kRoadHalf + 6 before the junction's centre, the 10 m length covers kRoadHalf + 1 to
    // kRoadHalf + 11.
    own->SetSize(dir.x != 0 ? Vector3{10, 3, 4.5f} : Vector3{4.5f, 3, 10});
    own->SetIsTrigger(true);
    // The red-light volume over the zebra, across the approach lane only.
    Vector3 redAt = center - dir * (kRoadHalf + kCrossing * 0.5f) + left * kLane + Vector3{0, 1.5f, 0};
    GameObject* red = Trigger("SignalTrigger", sig, redAt - sig->transform()->position(),
                              dir.x != 0 ? Vector3{kCrossing, 3, 4.5f} : Vector3{4.5f, 3, kCrossing},
                              "Traffic", layers::kDefault);
    script->SignalTrigger = red;

    // Three lamps, top to bottom red, yellow, green; each lens has its own shape (square, diamond, round).
    static MeshPtr lens[3];
    static MaterialPtr glow;
    // The lenses and their material are built on the first call and shared by later heads; glow is
    // the flag for both, so lens must be filled in this same block.
    if (!glow) {
        glow = std::make_shared<Material>("SignalLens", Color::white(), Shading::Unlit);
        glow->castShadows = false;
        MeshBuilder b;
        b.SetColor(Color::Hex(0xFF3B30)).Box({}, {0.52f, 0.52f, 0.1f});
        lens[0] = b.Build("LensRed");
        b.Clear();
        b.SetColor(Color::Hex(0xFFC21A))
            .SetTransform(Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 45), Vector3::one()));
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
        // The lamps sit 0.8 above, at and 0.8 below the head's centre. Measured along face, the
        // dim plate ends at 0.27 and the lens at 0.36, so a shown lens stands in front of its
        // plate.
        Vector3 at = head + face * 0.27f + Vector3{0, 0.8f - k * 0.8f, 0};
        Prop(kLit, at - face * 0.02f,
             {std::fabs(face.z) * 0.56f + 0.04f, 0.56f, std::fabs(face.x) * 0.56f + 0.04f}, dim[k]);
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
    // Signals adds the matching key right after this call, which keeps the two lists parallel.
    approachSignals_.push_back(script);
    // The same spot as the stop node that Lanes places before this intersection.
    L_.signals.push_back({center - dir * (kRoadHalf + kCrossing + 1.5f) + left * kLane, dir, script});
}

void CityBuilder::Signals() {
    int k = 0;
    // Keys pack i * 100 + j, so 305 means i = 3, j = 5, as long as j stays below 100. index is a
    // reference: the 0 stored by PlanGrid becomes the crossing's running number.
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

// A road along X is one run over its full length; a road along Z is cut wherever a street is
// missing. Each run becomes two opposite chains that feed into each other.
void CityBuilder::Lanes() {
    GameObject* traffic = GameObject::Create("TrafficNodes", env_);
    int chainIndex = 0;
    auto makeChains = [&](const std::vector<Vector3>& centres, const std::vector<std::pair<int, int>>& ids,
                          Vector3 dir) {
        // Two chains along these intersection centres (one per direction), joined at both ends.
        std::vector<CityLaneChain> pair(2);
        std::vector<Transform*> tr[2];
        for (int side = 0; side < 2; ++side) {
            Vector3 d = side == 0 ? dir : -dir;
            Vector3 left{-d.z, 0, d.x};
            GameObject* lane = GameObject::Create("Lane" + std::to_string(chainIndex++), traffic);
            std::vector<size_t> order(centres.size());
            // Side 1 walks the same centres backwards, and left is worked out from d, so both
            // directions keep to their own left.
            for (size_t k = 0; k < order.size(); ++k) order[k] = side == 0 ? k : order.size() - 1 - k;
            auto addNode = [&](const Vector3& p, long long stopKey) {
                GameObject* go = GameObject::Create("Node", lane);
                go->transform()->SetPosition(p + left * kLane);
                go->transform()->SetRotation(Quaternion::LookRotation(d));
                // -1 marks an ordinary node. An approach registered by Signals gets a WayControl,
                // stored by key for the last loop to find.
                if (stopKey >= 0 &&
                    std::find(approachKeys_.begin(), approachKeys_.end(), stopKey) != approachKeys_.end())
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
                // About one node per 20 m and at least one: a block of 85 m gives 65 / 20 = 3.25,
                // cut to 3. They divide the stretch from kRoadHalf + 1 to 11 m short of the next
                // junction's edge, here at its quarter points.
                int mids = std::max(1, static_cast<int>((len - 20) / 20.0f));
                for (int q = 1; q <= mids; ++q)
                    addNode(a + d * (kRoadHalf + 1.0f + (len - 2 * kRoadHalf - 2 - 10) * q / (mids + 1)), -1);
                auto [bi, bj] = ids[order[k + 1]];
                // The stop belongs to b, the intersection ahead, and lies 1.5 m before its zebra.
                addNode(b - d * (kRoadHalf + kCrossing + 1.5f), ApproachKey(bi, bj, DirIndex(d)));
            }
        }
        // Linking waits until both sides are built: the last node of one chain leads to the first
        // of the other, and the first looks back to the other's last, which closes the loop.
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
            // If the street between rows 5 and 6 is missing, rows 0 to 5 and rows 6 onwards become
            // separate runs.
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
        if (it != stopNodes_.end() && approachSignals_[s])
            approachSignals_[s]->wayControls.push_back(it->second);
    }
}

}  // namespace content::city_builder
