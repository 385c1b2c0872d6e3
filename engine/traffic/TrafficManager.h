#pragma once
// Keeps the city alive around the player: spawns traffic vehicles on lane
// Nodes and pedestrians on the walkable navigation area, a few per second,
// until the live counts reach the set maxima. One per scene (the city or the
// game puts it there); reachable as TrafficManager::Instance(). The counts are
// lowered by the distance culler (DestroyGameObject) when objects go away.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

namespace engine {

class Node;

class TrafficManager : public Component {
public:
    static constexpr int kVehicleLimit = 60;
    static constexpr int kHumanLimit = 120;

    int maxVehicles = 30;             // clamped to [0, kVehicleLimit]
    int maxHumans = 60;               // clamped to [0, kHumanLimit]
    float spawnRadiusMin = 60.0f;     // metres from the player
    float spawnRadiusMax = 150.0f;    // metres
    float viewConeDistance = 40.0f;   // nothing appears in sight closer than this, metres
    float viewConeHalfAngle = 60.0f;  // degrees either side of the player's forward
    float vehiclesPerSecond = 4.0f;
    float humansPerSecond = 6.0f;
    float bikeShare = 0.15f;       // part of spawned vehicles that are bikes, 0..1
    float minCruiseSpeed = 8.0f;   // metres per second
    float maxCruiseSpeed = 14.0f;  // metres per second
    std::uint64_t seed = 0;        // 0 draws one from engine::Random when woken

    // Live counts; game code lowers them (never below 0) when it culls.
    int currentVehicles = 0;
    int currentHumans = 0;

    // Looks to spawn; empty lists use TrafficTemplates' stand-ins. Objects
    // missing the kit's components get them added.
    std::vector<TemplateRef> vehicleTemplates;
    std::vector<TemplateRef> bikeTemplates;
    std::vector<TemplateRef> humanTemplates;

    static Ref<TrafficManager> Instance();
    // Lowers a live count by one, never below 0 (no-op without a manager).
    static void LowerVehicleCount();
    static void LowerHumanCount();

    // Registers a new player vehicle: the centre of spawning and culling, and
    // what traffic brakes for.
    void SetPlayer(GameObject* player);
    // Registers the player's vehicle with the awake manager, or, when none is
    // awake yet (a city revealed after the taxi is placed), with the next
    // manager to wake, which then prefers it to any stand-in it was given.
    static void RegisterPlayer(GameObject* player);
    bool hasPlayer() const;
    GameObject* player() const { return player_.get(); }
    Vector3 playerPosition() const;

    // The lanes to spawn on. Without a call the manager finds the scene's
    // Node components with a next node (only those flagged trafficNode, when any is).
    void SetLaneGraph(const std::vector<Node*>& nodes);
    void RefreshLaneGraph();
    size_t laneNodeCount() const { return lanes_.size(); }
    // Every lane piece of the graph, from a node to its next, on the ground
    // plane; kept until the graph changes (nodes do not move).
    struct LaneSegment {
        Vector3 from, to;
    };
    const std::vector<LaneSegment>& laneSegments();

    // Where a vehicle at the end of a lane at `position` going along `heading`
    // drives on: the start of another lane a short way ahead that does not come
    // back toward it, drawn from the manager's generator; null when none is near.
    Node* NextLaneAfter(const Vector3& position, const Vector3& heading);
    float junctionReach = 30.0f;  // metres from a lane's end to the next lane's start

    // One spawn attempt now, around the player; null when no place fits.
    GameObject* SpawnVehicle();
    GameObject* SpawnHuman();
    // Takes a character that turned into a pedestrian of its own accord (a
    // customer who walked off) into the crowd: counted, culled and removed like
    // a spawned one. Taking it again changes nothing.
    void AdoptHuman(GameObject* root);
    // Objects spawned and still present.
    const std::vector<Ref<GameObject>>& spawnedVehicles() const { return vehicles_; }
    const std::vector<Ref<GameObject>>& spawnedHumans() const { return humans_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool OutOfSight(const Vector3& p) const;
    bool LaneClear(const Vector3& p, float radius) const;
    float Rand(float a, float b);
    void Prune(std::vector<Ref<GameObject>>& list);
    GameObject* Equip(GameObject* root, bool human, bool bike);

    Ref<GameObject> player_;
    void FindLaneStarts();

    std::vector<Ref<Node>> lanes_;
    std::vector<Ref<Node>> laneStarts_;  // nodes of lanes_ that nothing leads into
    std::vector<LaneSegment> segments_;  // of lanes_, built on first use
    bool segmentsDirty_ = true;
    bool lanesGiven_ = false;
    double nextLaneSearch_ = 0;
    std::vector<Ref<GameObject>> vehicles_;
    std::vector<Ref<GameObject>> humans_;
    float vehicleBudget_ = 0;
    float humanBudget_ = 0;
    bool warnedNoMesh_ = false;
    RandomStream rng_;
};

}  // namespace engine
