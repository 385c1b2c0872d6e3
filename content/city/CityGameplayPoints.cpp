#include "content/city/CityBuilder.h"

#include <cmath>

#include "content/city/CameraRain.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/waterScript.h"
#include "game/taxi/ActivePathObject.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/ServiceStationNumber.h"

// The city's gameplay points: stations, customer spots and first rides, pick and
// start points, coins, road works, and the play-area and water volumes.
namespace content::city_builder {

void CityBuilder::StationBuilding(const CityRect& r, bool gas, int number) {
    Color accent = gas ? Color::Hex(0x35C46A) : Color::Hex(0xF28C28);
    Vector3 c = r.center(kKerb);
    Prop(kLit, c + Vector3{0, 0.02f, 0}, {r.width(), 0.04f, r.depth()}, Color::Hex(0xCFCBC3));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            Prop(kLit, c + Vector3{sx * (r.width() * 0.5f - 1.5f), 2.5f, sz * (r.depth() * 0.5f - 1.5f)},
                 {0.5f, 5, 0.5f}, Color::white());
    Prop(kLit, c + Vector3{0, 5.2f, 0}, {r.width(), 0.6f, r.depth()}, Color::white(), true);
    Prop(kLit, c + Vector3{0, 5.6f, 0}, {r.width() + 0.1f, 0.25f, r.depth() + 0.1f}, accent);
    for (int p = 0; p < 3; ++p)
        Prop(kLit, c + Vector3{(p - 1) * r.width() * 0.28f, 0.8f, 0}, {1.0f, 1.6f, 0.7f},
             gas ? accent : Color::Hex(0x6C7480), true);
    Prop(kLit, c + Vector3{-r.width() * 0.5f + 1, 4.0f, 0}, {0.4f, 8.0f, 0.4f}, kPole);
    Prop(kLit, c + Vector3{-r.width() * 0.5f + 1, 8.5f, 0}, {2.4f, 2.4f, 0.4f}, accent, true);
    (void)number;
}

void CityBuilder::Stations() {
    GameObject* root = GameObject::Create("Stations", gameplayRoot_);
    for (int k = 0; k < 7; ++k) {
        bool gas = k < 3;
        int number = gas ? k + 1 : k - 2;
        // Pick inner building blocks apart from each other, away from the river.
        for (int attempt = 0; attempt < 200; ++attempt) {
            int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
            int i = rng_.Range(0, m - 1), j = rng_.Range(0, n - 1);
            if (j == riverRow_) continue;
            CityRect block{xs_[i] + kRoadHalf, zs_[j] + kRoadHalf, xs_[i + 1] - kRoadHalf,
                           zs_[j + 1] - kRoadHalf};
            CityRect lot{block.x0 + kPave, block.z0 + kPave, block.x1 - kPave, block.z1 - kPave};
            bool clash = false;
            for (const auto& s : stationLots_)
                clash = clash || Vector3::Distance(s.center(), lot.center()) < 150;
            if (clash) continue;
            // The forecourt faces the road to the south of the block; the trigger covers that road's kerb
            // lane.
            CityRect f{lot.center().x - 15, lot.z0, lot.center().x + 15, lot.z0 + 16};
            stationLots_.push_back(f);
            StationBuilding(f, gas, number);
            Vector3 lane{f.center().x, 0, zs_[j] + kLane};
            std::string name = (gas ? "GasStation" : "ServiceStation") + std::to_string(number);
            GameObject* st = Trigger(name, root, lane + Vector3{0, 1.5f, 0}, {24, 3, 5},
                                     gas ? "GasStation" : "ServiceStation");
            CityStation info{name, f.center(kKerb), lane, st, {}};
            if (!gas) {
                GameObject* marker = GameObject::Create("ServiceStationMarker" + std::to_string(number), st);
                marker->SetLayer(layers::kMapMarker);
                marker->transform()->SetLocalPosition({0, 70, 0});
                marker->AddComponent<MeshFilter>()->mesh =
                    MeshBuilder::MakeCylinder(9, 0.5f, 16, Color::Hex(0xF28C28));
                static MaterialPtr markerMat =
                    std::make_shared<Material>("MapMarker", Color::white(), Shading::Unlit);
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

void CityBuilder::Spots() {
    GameObject* root = GameObject::Create("CustomerSpots", gameplayRoot_);
    // Candidate kerbs: mid-points of straight road segments on either side.
    std::vector<Kerb> cands;
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i + 1 < m; ++i)
            for (float s : {-1.0f, 1.0f}) {
                float x = (xs_[i] + xs_[i + 1]) * 0.5f + rng_.Range(-10.0f, 10.0f);
                const float mid = (xs_[i] + xs_[i + 1]) * 0.5f;
                cands.push_back({{x, kKerb, zs_[j] + s * (kRoadHalf + 1.5f)},
                                 {x, 0, zs_[j] + s * kLane},
                                 {0, 0, -s},
                                 {mid, 0, zs_[j] + s * kLane}});
            }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            if (j == riverRow_) continue;
            for (float s : {-1.0f, 1.0f}) {
                float z = (zs_[j] + zs_[j + 1]) * 0.5f + rng_.Range(-10.0f, 10.0f);
                const float mid = (zs_[j] + zs_[j + 1]) * 0.5f;
                cands.push_back({{xs_[i] + s * (kRoadHalf + 1.5f), kKerb, z},
                                 {xs_[i] + s * kLane, 0, z},
                                 {-s, 0, 0},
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
        CitySpot spot{
            "CustomerSpot" + std::to_string(s), chosen[s].pave, chosen[s].lane, fixedDestination[s], {}};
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
                if (spot.destination < 0 ||
                    Vector3::Distance(chosen[t].lane, chosen[s].lane) >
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
        box->SetCenter(
            {0, 1.5f, Vector3::Distance(Vector3{spot.lanePoint.x, kKerb, spot.lanePoint.z}, spot.position)});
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
        Prop(kLit, spot.position + Vector3{0, 2.6f, 0} - k.facing * 0.5f, {0.7f, 0.7f, 0.7f},
             Color::Hex(0xFFC21A), true);
    }
}

std::vector<Vector3> CityBuilder::StationLanes() const {
    std::vector<Vector3> out;
    for (const auto& st : L_.gasStations) out.push_back(st.lanePoint);
    for (const auto& st : L_.serviceStations) out.push_back(st.lanePoint);
    return out;
}

bool CityBuilder::SpotFree(const Kerb& k, const std::vector<Kerb>& chosen) const {
    if (std::fabs(k.lane.x) > kPlayHalf - 40 || std::fabs(k.lane.z) > kPlayHalf - 40) return false;
    for (const auto& c : chosen)
        if (Vector3::Distance(c.pave, k.pave) < 70) return false;
    for (const auto& s : stationLots_)
        if (s.Contains(k.pave.x, k.pave.z, 20)) return false;
    return true;
}

int CityBuilder::FirstKerbAhead(const LaneFrame& lane, const std::vector<Kerb>& cands,
                                const std::vector<Kerb>& chosen) const {
    int best = -1;
    for (size_t c = 0; c < cands.size(); ++c) {
        const float a = lane.Along(cands[c].lane);
        if (a >= kFirstSpotMin && a <= kFirstSpotMax && SpotFree(cands[c], chosen) &&
            (best < 0 || a < lane.Along(cands[static_cast<size_t>(best)].lane)))
            best = static_cast<int>(c);
    }
    return best;
}

int CityBuilder::MoveStartBehindFreeKerb(CityStart& start, LaneFrame& lane, const std::vector<Kerb>& cands,
                                         const std::vector<Kerb>& chosen,
                                         const std::vector<Vector3>& stations) {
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

int CityBuilder::FirstDestination(const LaneFrame& lane, int spot, const std::vector<Kerb>& cands,
                                  const std::vector<Kerb>& chosen,
                                  const std::vector<Vector3>& stations) const {
    const Kerb& first = cands[static_cast<size_t>(spot)];
    const float spotAt = lane.Along(first.lane);
    auto clearTo = [&](float end) {
        for (const Vector3& st : stations)
            if (const float a = lane.Along(st); a > -20 && a < end + 20) return false;
        return true;
    };
    auto usable = [&](const Kerb& k) {
        return SpotFree(k, chosen) && Vector3::Distance(k.pave, first.pave) >= 70;
    };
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
        if (Vector3::Distance(first.lane, bay) < kFirstRideMin ||
            Vector3::Distance(first.lane, k.lane) <= kFirstRideMin || !usable(k) || !clearTo(turnAt))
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
        if (ride >= kFirstRideMin && ride <= best &&
            Vector3::Distance(first.lane, cands[c].lane) > kFirstRideMin && usable(cands[c]))
            dest = static_cast<int>(c), best = ride;
    }
    return dest;
}

void CityBuilder::FirstRideSpots(const std::vector<Kerb>& cands, std::vector<Kerb>& chosen,
                                 std::vector<int>& fixedDestination) {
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

void CityBuilder::PickAndStart() {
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
        auto startOn = [&](int i) {
            return Vector3{(xs_[i] + xs_[i + 1]) * 0.5f, 0.3f, zs_[j]} + left * kLane;
        };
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

void CityBuilder::Coins() {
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
        if (Vector3::Distance(a, b) > 40 || std::fabs(a.x) > kPlayHalf - 20 ||
            std::fabs(a.z) > kPlayHalf - 20)
            continue;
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

void CityBuilder::Hurdles() {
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
            const Vector3 b =
                L_.spots[static_cast<size_t>(L_.spots[static_cast<size_t>(p.firstRideSpot)].destination)]
                    .lanePoint;
            const Vector3 ab = b - a;
            const float t =
                std::clamp(Vector3::Dot(at - a, ab) / std::max(ab.sqrMagnitude(), 1.0f), 0.0f, 1.0f);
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
        Trigger("RoadWorks" + std::to_string(k), root, r.center(1.0f), {12, 2, 4.4f}, "Hurdles",
                layers::kDefault);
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

void CityBuilder::Volumes() {
    L_.playArea = {-kPlayHalf, -kPlayHalf, kPlayHalf, kPlayHalf};
    Trigger("PlayArea", gameplayRoot_, {0, 90, 0}, {2 * kPlayHalf, 200, 2 * kPlayHalf}, "Fail");
    GameObject* water = GameObject::Create("Water", gameplayRoot_);
    const CityRect& ch = L_.river.bounds;
    for (float x = -kOuter; x < kOuter; x += 100) {
        auto* go =
            Trigger("WaterVolume", water, {x + 50, (kRiverBed + kWaterLevel) * 0.5f + 0.2f, ch.center().z},
                    {100, kWaterLevel - kRiverBed + 0.4f, ch.depth()}, "water");
        go->AddComponent<waterScript>();
    }
    L_.rain = CameraRain::Create(env_)->gameObject();
}

}  // namespace content::city_builder
