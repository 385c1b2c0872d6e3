/*
 * Each frame Update drops objects that are gone, tidies the lane list, then turns elapsed time
 * into spawn budgets and spends them on SpawnVehicle and SpawnHuman. Both pick a random place,
 * test it against the ring and view cone around the player, instantiate a template and pass it
 * through Equip, which fills in missing components. The lane list feeds three users: vehicle
 * spawning, NextLaneAfter for cars that run out of lane, and the flat segments cars search for a
 * lane beside them. The object lists and the live counts are kept separately: a spawn or adoption
 * raises both, Prune shortens the lists, and the static Lower calls reduce the counts.
 */
#include "engine/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/FramePhases.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/Node.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficBike.h"
#include "engine/traffic/TrafficTemplates.h"

namespace engine {
namespace {

Ref<TrafficManager> g_instance;
Ref<GameObject> g_pendingPlayer;  // registered while no manager was awake

// A failed try draws a new place. When all 12 fail, the spawn call returns null and Update stops
// spawning that kind for the frame.
constexpr int kSpawnTries = 12;
constexpr float kLaneSearchPeriod = 2.0f;  // seconds between looks for lanes while none are known
constexpr float kVehicleSpacing = 12.0f;   // no spawn this close to another vehicle, metres
constexpr float kHumanSampleReach = 6.0f;  // metres from the probe to the walkable area
constexpr float kCullMargin = 20.0f;       // cullers reach past the spawn ring by this, metres
constexpr float kGroundProbeNear = 10.0f;  // the walkable ground under the player, metres
constexpr float kGroundProbeFar = 500.0f;

}  // namespace

Ref<TrafficManager> TrafficManager::Instance() { return g_instance; }

// Static so that callers need no manager pointer. The floor at 0 absorbs a call for an object that
// was never counted.
void TrafficManager::LowerVehicleCount() {
    if (TrafficManager* m = g_instance.get()) m->currentVehicles = std::max(0, m->currentVehicles - 1);
}

void TrafficManager::LowerHumanCount() {
    if (TrafficManager* m = g_instance.get()) m->currentHumans = std::max(0, m->currentHumans - 1);
}

// The last manager to wake takes over. A player registered beforehand overrides the one already
// set on this manager, and is then cleared so that a later manager does not pick up a stale one.
void TrafficManager::Awake() {
    if (TrafficManager* other = g_instance.get(); other && other != this)
        Debug::LogWarning("traffic: a second TrafficManager on '" + gameObject()->name() +
                          "' replaces the one on '" + other->gameObject()->name() + "'");
    g_instance = this;
    if (GameObject* pending = g_pendingPlayer.get()) player_ = pending;
    g_pendingPlayer.reset();
    // A nonzero seed makes the sequence of draws repeatable; places, looks, speeds and junction
    // choices all come from this one stream, so an extra draw anywhere shifts the later ones.
    rng_.Seed(seed != 0 ? seed : Random::NextBits());
}

// A manager that was replaced may be destroyed after its successor woke; the test keeps it from
// clearing the successor's registration.
void TrafficManager::OnDestroy() {
    if (g_instance.get() == this) g_instance.reset();
}

void TrafficManager::SetPlayer(GameObject* player) { player_ = player; }

void TrafficManager::RegisterPlayer(GameObject* player) {
    if (TrafficManager* m = g_instance.get()) {
        m->SetPlayer(player);
        g_pendingPlayer.reset();
    } else {
        g_pendingPlayer = player;
    }
}

// A switched-off player counts as absent, which pauses spawning, though playerPosition still
// reports where it stands.
bool TrafficManager::hasPlayer() const {
    GameObject* p = player_.get();
    return p && p->activeInHierarchy();
}

Vector3 TrafficManager::playerPosition() const {
    GameObject* p = player_.get();
    return p ? p->transform()->position() : Vector3::zero();
}

// Nodes without a next node are left out because a lane piece needs both ends. Calling this, even
// with an empty list, turns off the scene search in Update for good.
void TrafficManager::SetLaneGraph(const std::vector<Node*>& nodes) {
    lanes_.clear();
    for (Node* n : nodes)
        if (n && n->nextNode) lanes_.emplace_back(n);
    lanesGiven_ = true;
    FindLaneStarts();
}

// Rebuilt on the first request after a change. The result refers to the member vector, so a later
// rebuild replaces its contents under anyone still holding it.
const std::vector<TrafficManager::LaneSegment>& TrafficManager::laneSegments() {
    if (segmentsDirty_) {
        segmentsDirty_ = false;
        segments_.clear();
        for (const Ref<Node>& r : lanes_) {
            Node* n = r.get();
            Node* next = n ? n->next() : nullptr;
            if (!next) continue;
            Vector3 a = n->transform()->position(), b = next->transform()->position();
            a.y = b.y = 0;
            segments_.push_back({a, b});
        }
    }
    return segments_;
}

// A lane starts at a node with no previous node, or at one flagged firistNode, which lets a closed
// loop have a start too.
void TrafficManager::FindLaneStarts() {
    segmentsDirty_ = true;  // every change of lanes_ comes through here
    laneStarts_.clear();
    for (const Ref<Node>& r : lanes_)
        if (Node* n = r.get(); n && (!n->previousNode || n->firistNode)) laneStarts_.push_back(r);
}

// Collects the lane starts that pass the distance and direction tests, then draws one evenly.
// Heights are ignored, so ramps do not distort the angles.
Node* TrafficManager::NextLaneAfter(const Vector3& position, const Vector3& heading) {
    Vector3 fwd(heading.x, 0, heading.z);
    fwd = fwd.normalized();
    std::vector<Node*> options;
    for (const Ref<Node>& r : laneStarts_) {
        Node* n = r.get();
        Node* next = n ? n->next() : nullptr;
        if (!next) continue;
        Vector3 at = n->transform()->position();
        Vector3 rel(at.x - position.x, 0, at.z - position.z);
        float d = rel.magnitude();
        // The start must lie ahead within about 78 degrees of the heading: one 10 m away needs at
        // least 2 m of that along the heading. Starts nearer than 0.5 m are skipped because their
        // direction means little.
        if (d < 0.5f || d > junctionReach || Vector3::Dot(rel, fwd) < 0.2f * d) continue;
        Vector3 dir = next->transform()->position() - at;
        dir.y = 0;
        // A right-angle turn gives 0 and passes; a lane running straight back gives -1 and is
        // dropped. The limit of -0.5 corresponds to a turn of 120 degrees.
        if (Vector3::Dot(dir.normalized(), fwd) < -0.5f) continue;  // the lane coming back
        options.push_back(n);
    }
    if (options.empty()) return nullptr;
    return options[rng_.Range(0, static_cast<int>(options.size()))];
}

// One flagged node anywhere switches the whole scan to flagged nodes, so flagging part of a scene
// excludes the rest.
void TrafficManager::RefreshLaneGraph() {
    std::vector<Node*> all = FindObjectsOfType<Node>();
    bool anyFlagged = std::any_of(all.begin(), all.end(), [](Node* n) { return n->trafficNode; });
    lanes_.clear();
    for (Node* n : all)
        if (n->nextNode && (!anyFlagged || n->trafficNode)) lanes_.emplace_back(n);
    FindLaneStarts();
}

float TrafficManager::Rand(float a, float b) { return a + (b - a) * static_cast<float>(rng_.NextDouble()); }

// Outside the ring's inner edge is fine; inside the player's view cone it must also be far.
bool TrafficManager::OutOfSight(const Vector3& p) const {
    GameObject* player = player_.get();
    if (!player) return true;
    Vector3 rel = p - player->transform()->position();
    rel.y = 0;
    float d = rel.magnitude();
    // With the default ring of 60 to 150 m and a cone distance of 40 m, a point that passes here
    // is already beyond the cone distance. The angle test below matters once viewConeDistance
    // exceeds spawnRadiusMin.
    if (d < spawnRadiusMin || d > spawnRadiusMax) return false;
    if (d >= viewConeDistance) return true;
    Vector3 fwd = player->transform()->forward();
    fwd.y = 0;
    return Vector3::Angle(fwd, rel) > viewConeHalfAngle;
}

// Checks all enabled traffic vehicles, including those placed by other means than this manager.
// Squared distances save the root: 12 m is compared as 144.
bool TrafficManager::LaneClear(const Vector3& p, float radius) const {
    for (TrafficVehicle* v : TrafficVehicle::All())
        if ((v->transform()->position() - p).sqrMagnitude() < radius * radius) return false;
    return true;
}

// Gives a spawned root whatever kit parts its template left out.
GameObject* TrafficManager::Equip(GameObject* root, bool human, bool bike) {
    // Lets callers pass the result of Instantiate straight in and test only what comes back.
    if (!root) return nullptr;
    // The culling distance must exceed the spawn ring, or objects placed at its edge could be
    // removed at once. A ring of 150 m gives 170; one of 100 m still gives 150.
    const float reach = std::max(150.0f, spawnRadiusMax + kCullMargin);
    if (human) {
        root->SetTag("People");
        // Only an agent added here gets the walkable mask; one from the template keeps its own.
        if (!root->GetComponent<NavMeshAgent>())
            root->AddComponent<NavMeshAgent>()->areaMask = 1 << NavMesh::kWalkableArea;
        if (!root->GetComponent<CharacterAIControl>()) root->AddComponent<CharacterAIControl>();
        if (!root->GetComponent<ThirdPersonCharacter>()) root->AddComponent<ThirdPersonCharacter>();
    } else {
        // Collider and body are added as a pair, so a template that brings a Rigidbody must bring
        // its own collision shape.
        if (!root->GetComponent<Rigidbody>()) {
            root->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4.4f});
            auto* body = root->AddComponent<Rigidbody>();
            body->SetMass(bike ? 120.0f : 1200.0f);
            body->SetIsKinematic(true);
        }
        // The lookup by base type has to find a TrafficBike as well, since its result is used
        // unchecked just below.
        if (!root->GetComponent<TrafficVehicle>()) {
            if (bike)
                root->AddComponent<TrafficBike>();
            else
                root->AddComponent<TrafficVehicle>();
        }
        root->GetComponent<TrafficVehicle>()->despawnAtEnd = true;
    }
    DestroyGameObject* culler = root->GetComponent<DestroyGameObject>();
    if (!culler) culler = root->AddComponent<DestroyGameObject>();
    culler->human = human;
    culler->vehicle = !human;
    // A template may ask for a longer distance and keeps it; a shorter one is raised.
    culler->clearDistance = std::max(culler->clearDistance, reach);
    return root;
}

// Tries random lane nodes until one has a next node to face, is out of sight and has no vehicle
// close by. Nothing is created before the place is accepted.
GameObject* TrafficManager::SpawnVehicle() {
    if (!hasPlayer() || lanes_.empty()) return nullptr;
    for (int i = 0; i < kSpawnTries; ++i) {
        Node* node = lanes_[rng_.Range(0, static_cast<int>(lanes_.size()))].get();
        Node* next = node ? node->next() : nullptr;
        if (!next) continue;
        Vector3 at = node->transform()->position();
        if (!OutOfSight(at) || !LaneClear(at, kVehicleSpacing)) continue;
        bool bike = rng_.NextDouble() < bikeShare;
        // Declared outside the branch because pool and look point into it until Instantiate has
        // run.
        std::vector<TemplateRef> stand;
        const std::vector<TemplateRef>* pool = bike ? &bikeTemplates : &vehicleTemplates;
        if (pool->empty()) {
            stand = bike ? std::vector<TemplateRef>{TrafficTemplates::Bike()} : TrafficTemplates::Cars();
            pool = &stand;
        }
        const TemplateRef& look = (*pool)[rng_.Range(0, static_cast<int>(pool->size()))];
        Vector3 dir = next->transform()->position() - at;
        dir.y = 0;
        GameObject* root = Equip(Instantiate(look, at, Quaternion::LookRotation(dir)), false, bike);
        if (!root) continue;
        TrafficVehicle* vehicle = root->GetComponent<TrafficVehicle>();
        // Places the vehicle on the node and makes the next node its target; without a lane it
        // would count as having nowhere to go.
        vehicle->SetLane(node);
        // Swapped limits are tolerated. A bike gets exactly the lower one, 8 m/s by default, which
        // replaces the 7 set by its constructor.
        float lo = std::min(minCruiseSpeed, maxCruiseSpeed), hi = std::max(minCruiseSpeed, maxCruiseSpeed);
        if (bike) hi = lo;  // bikes keep to the slow end
        vehicle->cruiseSpeed = Rand(lo, hi);
        vehicles_.emplace_back(root);
        ++currentVehicles;
        return root;
    }
    return nullptr;
}

// Needs both a player and a navigation mesh. The missing mesh is reported once, since Update would
// otherwise repeat the warning several times a second.
GameObject* TrafficManager::SpawnHuman() {
    NavMesh* mesh = NavMesh::Current();
    if (!hasPlayer()) return nullptr;
    if (!mesh) {
        if (!warnedNoMesh_) Debug::LogWarning("traffic: no navigation mesh; pedestrians wait for one");
        warnedNoMesh_ = true;
        return nullptr;
    }
    Vector3 centre = playerPosition();
    // The player may be above the ground (a camera overlooking the city): probe at ground level.
    // Near first: the wide search covers most of the city's polygons and is only
    // needed when nothing is close (the same nearest point either way).
    NavHit ground;
    // With the player 80 m up, probes at that height would miss the ground by far more than their
    // 6 m reach. If neither search finds ground, the player's own height is kept.
    if (mesh->SamplePosition(centre, kGroundProbeNear, NavMesh::kAllAreas, ground) ||
        mesh->SamplePosition(centre, kGroundProbeFar, NavMesh::kAllAreas, ground))
        centre.y = ground.position.y;
    for (int i = 0; i < kSpawnTries; ++i) {
        float angle = Rand(0, 2.0f * Mathf::PI);
        float r = Rand(spawnRadiusMin, spawnRadiusMax);
        // Drawing the radius evenly, not by area, makes pedestrians denser toward the inner edge
        // of the ring.
        Vector3 probe = centre + Vector3(std::cos(angle), 0, std::sin(angle)) * r;
        NavHit hit;
        if (!mesh->SamplePosition(probe, kHumanSampleReach, 1 << NavMesh::kWalkableArea, hit)) continue;
        // Sampling can move the point up to 6 m, so the ring is tested on the result: a probe at
        // 61 m that lands at 57 m is refused by default.
        if (!OutOfSight(hit.position)) continue;
        const TemplateRef look = humanTemplates.empty()
                                     ? TrafficTemplates::Pedestrian()
                                     : humanTemplates[rng_.Range(0, static_cast<int>(humanTemplates.size()))];
        Quaternion facing = Quaternion::Euler(0, Rand(0, 360), 0);
        GameObject* root = Equip(Instantiate(look, hit.position, facing), true, false);
        if (!root) continue;
        if (NavMeshAgent* agent = root->GetComponent<NavMeshAgent>()) agent->speed = Rand(1.1f, 1.7f);
        humans_.emplace_back(root);
        ++currentHumans;
        return root;
    }
    return nullptr;
}

// The maximum is not checked here, so adoption can push the count above it; Update then spawns no
// pedestrians until it falls below again.
void TrafficManager::AdoptHuman(GameObject* root) {
    if (!root || root->destroyPending()) return;
    for (const Ref<GameObject>& r : humans_)
        if (r.get() == root) return;
    Equip(root, true, false);
    humans_.emplace_back(root);
    ++currentHumans;
}

// Forgets destroyed objects and removes the ones a culler hid (already counted down).
void TrafficManager::Prune(std::vector<Ref<GameObject>>& list) {
    // Tests the object's own active flag, so one hidden merely through an inactive parent stays
    // listed.
    std::erase_if(list, [](const Ref<GameObject>& r) {
        GameObject* go = r.get();
        if (!go || go->destroyPending()) return true;
        if (!go->activeSelf()) {
            Destroy(go);
            return true;
        }
        return false;
    });
}

void TrafficManager::Update() {
    FramePhases::Scope phase(Phase::Traffic);
    Prune(vehicles_);
    Prune(humans_);
    // These are public fields that game code can set at any moment, so they are brought into range
    // before the loops below use them.
    maxVehicles = std::clamp(maxVehicles, 0, kVehicleLimit);
    maxHumans = std::clamp(maxHumans, 0, kHumanLimit);
    currentVehicles = std::max(0, currentVehicles);
    currentHumans = std::max(0, currentHumans);
    if (Time::time() >= nextLaneSearch_) {
        // Lanes of an unloaded scene read null; look again once none are left.
        nextLaneSearch_ = Time::time() + kLaneSearchPeriod;
        if (std::erase_if(lanes_, [](const Ref<Node>& n) { return !n; }) > 0) segmentsDirty_ = true;
        std::erase_if(laneStarts_, [](const Ref<Node>& n) { return !n; });
        if (!lanesGiven_ && lanes_.empty()) RefreshLaneGraph();
    }
    // Pruning and lane upkeep above go on without a player; budgets do not grow meanwhile.
    if (!hasPlayer()) return;
    const float dt = Time::deltaTime();
    // Budgets fill at the spawn rates and never bank more than one spawn while full.
    vehicleBudget_ = std::min(vehicleBudget_ + vehiclesPerSecond * dt, 1.0f + vehiclesPerSecond * dt);
    humanBudget_ = std::min(humanBudget_ + humansPerSecond * dt, 1.0f + humansPerSecond * dt);
    // At 4 per second, a 0.5 s frame adds 2 and allows several spawns at once, while 0.02 s frames
    // add 0.08 and give one about every 13 frames. A failed attempt still costs its share and ends
    // the loop, so a crowded street is not searched again and again in one frame.
    while (vehicleBudget_ >= 1.0f && currentVehicles < maxVehicles) {
        vehicleBudget_ -= 1.0f;
        if (!SpawnVehicle()) break;
    }
    while (humanBudget_ >= 1.0f && currentHumans < maxHumans) {
        humanBudget_ -= 1.0f;
        if (!SpawnHuman()) break;
    }
}

}  // namespace engine
