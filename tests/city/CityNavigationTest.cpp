// The city's navigation mesh: routes over "Road" follow the roads and never
// cut through a building, pavements are Walkable and not Road, ride
// destinations are on the road network, and a second load comes from the cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "content/city/CityGenerator.h"
#include "content/city/CityRoot.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using content::CityGenerator;
using content::CitySettings;

namespace {

// Path and sample queries take a bit mask, not an area index: an area with index 3 would become 8.
// Masks of several areas can be combined with a bitwise or.
constexpr int kRoad = 1 << NavMesh::kRoadArea;
constexpr int kWalk = 1 << NavMesh::kWalkableArea;

// One city with its mesh serves the whole suite. Tests share it, so a test that changes what is
// current has to put it back before it ends.
class CityNavigation : public ::testing::Test {
protected:
    // Static because SetUpTestSuite is static and runs once, while GoogleTest creates a new
    // fixture object for each test.
    static inline std::unique_ptr<Engine> engine;
    static inline CityGenerator* gen = nullptr;
    static inline std::unique_ptr<testkit::TempFolder> cache;

    // The engine comes first because the build creates objects in it, and the folder must exist
    // before its path goes into the settings. The folder must hold no matching mesh yet, or the
    // test for a fresh build fails.
    static void SetUpTestSuite() {
        engine = std::make_unique<Engine>();
        cache = std::make_unique<testkit::TempFolder>("taxi-city-nav-test");
        gen = new CityGenerator;
        CitySettings s;
        s.navCacheFolder = cache->path().string();
        gen->Build(GameObject::Create("Environment"), s);
    }
    // The generator goes while the engine is still alive, and the cache folder is removed last,
    // after everything that was given its path.
    static void TearDownTestSuite() {
        delete gen;
        engine.reset();
        cache.reset();
    }
    const content::CityLayout& L() const { return gen->layout(); }
    NavMesh* mesh() const { return gen->root()->navMesh.get(); }
};

}  // namespace

TEST_F(CityNavigation, MeshIsCurrentAndBuiltFresh) {
    ASSERT_NE(mesh(), nullptr);
    EXPECT_EQ(NavMesh::Current(), mesh());
    EXPECT_FALSE(gen->root()->navLoadedFromCache);
}

TEST_F(CityNavigation, FarRoadRoutesStayOnRoadsAndMissEveryBuilding) {
    // Between opposite corners of the grid, and across the river.
    const auto& x = L().roadX;
    const auto& z = L().roadZ;
    struct Case {
        Vector3 from, to;
    };
    // The first two routes start and end 2.5 m off a road's centre line, 30 m in from a corner.
    // The last is a real ride and must stay last, because the length check below recognises it by
    // position.
    const std::vector<Case> cases = {
        {{x.front() + 30, 0, z.front() - 2.5f}, {x.back() - 30, 0, z.back() + 2.5f}},
        {{x.back() - 2.5f, 0, z.front() + 30}, {x.front() + 2.5f, 0, z.back() - 30}},
        {L().spots.front().lanePoint, L().spots[L().spots.front().destination].lanePoint},
    };
    NavMeshPath path;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.z << " -> " << c.to.x << "," << c.to.z);
        ASSERT_TRUE(mesh()->CalculatePath(c.from, c.to, kRoad, path));
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        // Compares addresses, which works because c is a reference into cases. Corner-to-corner
        // routes must exceed 700 m, the ride only 280 m.
        EXPECT_GT(path.Length(), 700.0f * (&c == &cases.back() ? 0.4f : 1.0f));
        // Every metre along the route: on a road rectangle, never inside a footprint.
        for (size_t k = 1; k < path.corners.size(); ++k) {
            Vector3 a = path.corners[k - 1], b = path.corners[k];
            // Truncation makes the samples slightly more than a metre apart: 7.8 m gives 7 steps
            // of about 1.11 m. The minimum of 1 avoids dividing by zero on a segment shorter than
            // a metre.
            int steps = std::max(1, static_cast<int>(Vector3::Distance(a, b)));
            for (int s = 0; s <= steps; ++s) {
                Vector3 p = Vector3::Lerp(a, b, static_cast<float>(s) / steps);
                ASSERT_EQ(L().BuildingAt(p.x, p.z), -1) << "through a building at " << p.x << "," << p.z;
                ASSERT_TRUE(L().OnRoad(p.x, p.z, 0.5f)) << "off the road at " << p.x << "," << p.z;
            }
        }
    }
}

TEST_F(CityNavigation, PavementsAreWalkableButNotRoad) {
    int checked = 0;
    for (const auto& p : L().pavements) {
        // Takes the first twelve pavements whose longer side is at least 40 m; a 50 by 12 strip
        // counts, a 30 by 30 one is skipped.
        if (checked >= 12 || std::max(p.width(), p.depth()) < 40) continue;
        // The pavement's far side from its road, 4 m from the kerb edge and mid-way along.
        bool alongX = p.width() > p.depth();
        Vector3 c = p.center(CityGenerator::kKerb);
        // Probes 1 m outside the low edge to learn which side the road is on. With z0 at 10 and
        // road at 9, the sample goes to z 14. Those 4 m exceed the 2 m search radius, so the Road
        // query below cannot reach across the kerb.
        bool roadLow = alongX ? L().OnRoad(c.x, p.z0 - 1) : L().OnRoad(p.x0 - 1, c.z);
        if (alongX)
            c.z = roadLow ? p.z0 + 4 : p.z1 - 4;
        else
            c.x = roadLow ? p.x0 + 4 : p.x1 - 4;
        SCOPED_TRACE(testing::Message() << "pavement point " << c.x << "," << c.z);
        NavHit hit;
        EXPECT_TRUE(mesh()->SamplePosition(c, 2.0f, kWalk, hit));
        // Read before the next call, which reuses hit.
        EXPECT_EQ(hit.mask, kWalk);
        EXPECT_FALSE(mesh()->SamplePosition(c, 2.0f, kRoad, hit));
        ++checked;
    }
    // Keeps the test from passing on too few pavements when the filter skips most of them.
    EXPECT_EQ(checked, 12);
}

TEST_F(CityNavigation, RideEndsAndStationLanesAreOnTheRoadNetwork) {
    NavHit hit;
    for (const auto& spot : L().spots) {
        SCOPED_TRACE(spot.name);
        // The second child is the ride's end, which a taxi must reach, so it is looked for on
        // Road; the spot itself, where the customer stands, must be Walkable.
        Vector3 target = spot.object->transform()->Find("FinalPosition")->GetChild(1)->position();
        EXPECT_TRUE(mesh()->SamplePosition(target, 2.0f, kRoad, hit));
        EXPECT_TRUE(mesh()->SamplePosition(spot.position, 2.0f, kWalk, hit));
    }
    for (const auto* list : {&L().gasStations, &L().serviceStations})
        for (const auto& st : *list)
            EXPECT_TRUE(mesh()->SamplePosition(st.lanePoint, 2.0f, kRoad, hit)) << st.name;
}

// Same folder and same default settings as the suite's build, so the mesh stored by that build
// must match. Equal corner counts and lengths on one long route then confirm that the loaded mesh
// behaves the same.
TEST_F(CityNavigation, SecondBuildLoadsTheSameMeshFromTheCache) {
    CityGenerator again;
    CitySettings s;
    s.navCacheFolder = cache->path().string();
    again.Build(GameObject::Create("Environment2"), s);
    ASSERT_NE(again.root()->navMesh, nullptr);
    EXPECT_TRUE(again.root()->navLoadedFromCache);
    EXPECT_EQ(again.root()->navMesh->inputHash(), mesh()->inputHash());
    NavMeshPath a, b;
    Vector3 from = L().startPoints[0].position, to = L().spots.back().lanePoint;
    mesh()->CalculatePath(from, to, kRoad, a);
    again.root()->navMesh->CalculatePath(from, to, kRoad, b);
    EXPECT_EQ(a.corners.size(), b.corners.size());
    EXPECT_NEAR(a.Length(), b.Length(), 0.01f);
    // The second build made its own city current. Publishing the suite's root again lets the other
    // tests, such as the one on NavMesh::Current, pass in whatever order they run.
    gen->root()->Publish();
}
