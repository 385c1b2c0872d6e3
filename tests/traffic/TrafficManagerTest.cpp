// The manager on the synthetic grid town: spawning around the registered
// player up to the set counts, the counts the culler lowers, switching players,
// replaying a seed, and the culler's distance test.
#include <gtest/gtest.h>

#include <memory>

#include "TrafficGrid.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationService.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/TrafficManager.h"

using namespace engine;

namespace {

// The tests run a traffic manager inside a seeded engine, step it with RunFor or Frame, then read
// its counts and the positions of what it spawned. One walkable mesh is shared by the suite and
// made current for each test, while the engine, grid, player and manager are made anew. The
// fixture creates the player object but does not hand it over, so a test has to register a player
// before it can expect traffic. The culling cases reuse the same fixture with the spawn counts set
// to zero. Distances are taken on the ground plane, so height plays no part.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class TrafficManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Debug::SetQuiet(true);
        NavBuildInput ground = WalkableSquare(500);
        // release() hands ownership to the static pointer, and TearDownTestSuite deletes it.
        // CullTest inherits this setup, so its suite builds a mesh of its own.
        mesh = NavMeshBuilder::Build(ground).release();
        ASSERT_NE(mesh, nullptr);
    }
    // By now the last TearDown has cleared the current mesh, so NavMesh is not left pointing at
    // the deleted one.
    static void TearDownTestSuite() { delete mesh; }

    void SetUp() override {
        NavMesh::SetCurrent(mesh);
        engine = std::make_unique<Engine>(EngineConfig{.seed = 5});
        engine->AddService(std::make_unique<NavigationService>(64));
        grid = BuildTrafficGrid(4, 80.0f, 10.0f);
        player = GameObject::Create("Taxi");
        player->SetTag("Player");
        manager = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
        manager->maxVehicles = 10;
        manager->maxHumans = 12;
    }
    void TearDown() override {
        // The engine goes first, so that its objects are torn down while the mesh they used is
        // still current.
        engine.reset();
        NavMesh::SetCurrent(nullptr);
    }

    static inline NavMesh* mesh = nullptr;
    std::unique_ptr<Engine> engine;
    TrafficGrid grid;
    GameObject* player = nullptr;
    TrafficManager* manager = nullptr;
};

TEST_F(TrafficManagerTest, SpawnsNothingWithoutAPlayer) {
    engine->RunFor(3.0);
    EXPECT_FALSE(manager->hasPlayer());
    EXPECT_EQ(manager->currentVehicles, 0);
    EXPECT_EQ(manager->currentHumans, 0);
    EXPECT_EQ(manager->laneNodeCount(), grid.nodes.size());  // found in the scene by itself
}

TEST_F(TrafficManagerTest, SpawnsInTheRingAndOutOfSight) {
    manager->SetPlayer(player);
    // This frame runs with the old radii, so what it spawns is not measured. The distance checks
    // look at the objects returned by the direct calls below.
    engine->Frame(1.0 / 60);
    manager->maxVehicles = TrafficManager::kVehicleLimit;
    manager->spawnRadiusMin = 20;  // the view cone (40 m) now cuts into the ring
    manager->spawnRadiusMax = 120;
    int seen = 0;
    for (int i = 0; i < 40; ++i)
        for (GameObject* go : {manager->SpawnVehicle(), manager->SpawnHuman()}) {
            // A spawn call may return null; such a try is skipped and does not count towards the
            // total.
            if (!go) continue;
            ++seen;
            Vector3 rel = go->transform()->position() - player->transform()->position();
            float d = Flat(rel, Vector3::zero());
            EXPECT_GE(d, 20.0f - 0.01f);
            EXPECT_LE(d, 120.0f + 0.01f);
            if (d < 40.0f) {
                // The player still has its initial rotation and looks along +Z. An object at x =
                // 30, z = 10 is 31.6 m away and 71.6 degrees off, which passes; at x = 10, z = 30
                // it would be 18.4 degrees off and fail.
                EXPECT_GT(Vector3::Angle({0, 0, 1}, {rel.x, 0, rel.z}), 60.0f);
            }
        }
    // There are 40 tries of each kind, so more than 40 successes proves that both vehicles and
    // people were spawned.
    EXPECT_GT(seen, 40);
}

TEST_F(TrafficManagerTest, TopsUpToTheCountsAndNeverCountsBelowZero) {
    manager->SetPlayer(player);
    engine->RunFor(6.0);
    EXPECT_EQ(manager->currentVehicles, 10);
    EXPECT_EQ(manager->currentHumans, 12);
    EXPECT_EQ(manager->spawnedVehicles().size(), 10u);
    EXPECT_EQ(manager->spawnedHumans().size(), 12u);

    // The culler hides objects: each one lowers its count once, and then the manager tops up again.
    std::vector<Ref<GameObject>> hidden(manager->spawnedVehicles().begin(),
                                        manager->spawnedVehicles().begin() + 4);
    // The loop walks copied references, so it does not depend on the manager's list staying
    // unchanged while objects are hidden. No frame runs before the next check: 10 - 4 = 6 must
    // hold at once.
    for (auto& h : hidden) h->SetActive(false);
    EXPECT_EQ(manager->currentVehicles, 6);
    // Twenty calls against a count of 12 would give -8 without a floor at zero.
    for (int i = 0; i < 20; ++i) TrafficManager::LowerHumanCount();
    EXPECT_EQ(manager->currentHumans, 0);
    engine->Frame(1.0 / 60);
    // Destruction may be finished or still pending after one frame. The null test comes first so
    // that a dead reference is not followed.
    for (auto& h : hidden) EXPECT_TRUE(h.get() == nullptr || h->destroyPending());
    engine->RunFor(6.0);
    EXPECT_EQ(manager->currentVehicles, 10);
    EXPECT_EQ(manager->currentHumans, 12);
}

TEST_F(TrafficManagerTest, NewPlayerMovesTheSpawnCentre) {
    // The second town lies 400 m along x. Its return value is dropped, so grid still holds the
    // first town's nodes.
    BuildTrafficGrid(4, 80.0f, 10.0f, 400.0f, 0.0f);
    manager->SetLaneGraph(grid.nodes);  // only the first town's lanes for now
    manager->SetPlayer(player);
    engine->RunFor(6.0);
    ASSERT_EQ(manager->currentVehicles, 10);

    GameObject* second = GameObject::Create("Taxi 2");
    second->transform()->SetPosition({400, 0, 0});
    // The graph was narrowed to the first town above; without this refresh there would be no lanes
    // near the new player to spawn on.
    manager->RefreshLaneGraph();
    manager->SetPlayer(second);
    EXPECT_EQ(manager->player(), second);
    // Iterates over a copy, because hiding an object can affect the list it came from.
    for (const Ref<GameObject>& go : std::vector(manager->spawnedVehicles())) go->SetActive(false);
    for (const Ref<GameObject>& go : std::vector(manager->spawnedHumans())) go->SetActive(false);
    engine->RunFor(6.0);
    ASSERT_EQ(manager->currentVehicles, 10);
    ASSERT_EQ(manager->currentHumans, 12);
    // The bound is 150 m plus six seconds at 14 m/s, 234 m in total, well short of the 400 m back
    // to the first player.
    for (const auto& list : {manager->spawnedVehicles(), manager->spawnedHumans()})
        for (const Ref<GameObject>& go : list)
            EXPECT_LT(Flat(go->transform()->position(), {400, 0, 0}), 150.0f + 6.0f * 14.0f);
}

// The city's manager wakes only when the city is revealed, after the taxi has
// been placed; it was given the overview camera as a stand-in when it was built.
TEST_F(TrafficManagerTest, TaxiRegisteredBeforeTheCityWakesIsTheOneServed) {
    // The fixture's own manager has to be gone first, and the frame lets the destruction complete.
    Destroy(manager->gameObject());
    engine->Frame(1.0 / 60);
    ASSERT_FALSE(TrafficManager::Instance());
    GameObject* city = GameObject::Create("Environment");
    // Switched off before the manager is added beneath it, so that the manager does not wake until
    // the city is shown.
    city->SetActive(false);
    GameObject* overview = GameObject::Create("OverviewCamera");
    overview->transform()->SetPosition({1000, 80, 1000});
    auto* cityTraffic = GameObject::Create("TrafficManager", city)->AddComponent<TrafficManager>();
    cityTraffic->maxVehicles = 10;
    cityTraffic->SetPlayer(overview);
    // No manager is awake to receive this, so the registration has to be kept and must win over
    // the camera set just before.
    TrafficManager::RegisterPlayer(player);
    city->SetActive(true);
    engine->RunFor(6.0);
    EXPECT_EQ(cityTraffic->player(), player);
    ASSERT_EQ(cityTraffic->currentVehicles, 10);
    for (const Ref<GameObject>& go : cityTraffic->spawnedVehicles())
        EXPECT_LT(Flat(go->transform()->position(), player->transform()->position()), 150.0f + 6.0f * 14.0f);

    // Registered while a manager is awake, a new taxi takes over at once.
    GameObject* second = GameObject::Create("Taxi 2");
    TrafficManager::RegisterPlayer(second);
    EXPECT_EQ(cityTraffic->player(), second);
}

TEST_F(TrafficManagerTest, SameSeedSpawnsTheSameTraffic) {
    auto run = [&] {
        std::vector<float> out;
        // Resetting first destroys the old engine before the new one is constructed; the
        // assignment alone would have both alive for a moment.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{.seed = 9});
        engine->AddService(std::make_unique<NavigationService>(64));
        BuildTrafficGrid(4, 80.0f, 10.0f);
        GameObject* taxi = GameObject::Create("Taxi");
        auto* m = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
        m->SetPlayer(taxi);
        engine->RunFor(4.0);
        for (const auto& list : {m->spawnedVehicles(), m->spawnedHumans()})
            for (const Ref<GameObject>& go : list) {
                Vector3 p = go->transform()->position();
                out.insert(out.end(), {p.x, p.y, p.z});
            }
        return out;
    };
    std::vector<float> first = run();
    // More than 30 floats means more than ten objects, so two empty runs cannot pass as equal.
    EXPECT_GT(first.size(), 30u);
    EXPECT_EQ(first, run());
}

// Culling: distance from the player, every 2 s.
struct CullCase {
    float distance;  // metres
    bool isStaticMan, isAuto;
    bool hidden;
};

class CullTest : public TrafficManagerTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullTest, HidesOnlyWhatIsTooFar) {
    const CullCase c = GetParam();
    // With nothing spawned by the manager, the count of 3 set by hand can change only through the
    // culler.
    manager->maxVehicles = 0;
    manager->maxHumans = 0;
    manager->SetPlayer(player);
    manager->currentHumans = 3;
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({c.distance, 0, 0});
    auto* culler = walker->AddComponent<DestroyGameObject>();
    culler->human = true;
    culler->isStaticMan = c.isStaticMan;
    culler->isAuto = c.isAuto;
    // Just over the 2 s interval, enough for one distance check.
    engine->RunFor(2.1);
    EXPECT_EQ(!walker->activeSelf(), c.hidden) << c.distance;
    EXPECT_EQ(manager->currentHumans, c.hidden ? 2 : 3);
}

// 151 m is hidden and exactly 150 m is kept, so the limit itself is still in range. At 400 m
// either flag alone exempts the walker.
INSTANTIATE_TEST_SUITE_P(Cases, CullTest,
                         ::testing::Values(CullCase{151, false, false, true},
                                           CullCase{150, false, false, false},
                                           CullCase{400, true, false, false},
                                           CullCase{400, false, true, false}));

}  // namespace
