// Mesh building and queries on the crossroads of NavTestCity.h.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestCity.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"

using namespace engine;
using namespace navtest;

namespace {

// Builds the test city's mesh and checks what queries on it return: paths, nearest points and
// rays, each limited by a mask of allowed areas. The fixture shares one mesh among the query
// tests, while the build tests make their own from altered or empty input. Masks hold one bit per
// area index, so walkable ground is 1 and road is 2. Expected positions carry some slack, since
// the mesh is made from cells and its edges do not lie exactly on the input's.
constexpr int kWalk = 1 << NavMesh::kWalkableArea;
constexpr int kRoad = 1 << NavMesh::kRoadArea;

// Shares one mesh across the suite, so a test that changes it, as the area cost test does, has to
// set it back.
class NavMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Debug::SetQuiet(true);
        mesh = NavMeshBuilder::Build(MakeCity()).release();
        ASSERT_NE(mesh, nullptr);
    }
    static void TearDownTestSuite() {
        delete mesh;
        mesh = nullptr;
    }
    static NavMesh* mesh;
};
NavMesh* NavMeshTest::mesh = nullptr;

}  // namespace

TEST(NavAreas, NamesAndUnknownNames) {
    struct Case {
        const char* name;
        int index;
    };
    // Names must match exactly, including case and trailing blanks. An unknown name gives -1,
    // which a caller has to check before shifting by it to make a mask.
    for (const Case& c : {Case{"Walkable", 0}, Case{"Road", 1}, Case{"walkable", -1},
                          Case{"Not Walkable", -1}, Case{"", -1}, Case{"Road ", -1}})
        EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.index) << '"' << c.name << '"';
}

TEST_F(NavMeshTest, TilesBuildAcrossTheCity) {
    // 100 m at 0.3 m cells and 256-cell tiles: a 2 x 2 grid, so paths cross
    // tile seams; the north-east tile holds nothing walkable and is left out.
    EXPECT_EQ(mesh->tileCount(), 3);
    EXPECT_GT(mesh->polygonCount(), 8);
}

TEST_F(NavMeshTest, RoadPathTurnsAtTheJunctionInsteadOfCuttingTheCorner) {
    NavMeshPath path;
    // The mask allows only road, so the shortcut over the pavement and plaza is closed to the
    // search.
    ASSERT_TRUE(mesh->CalculatePath({-45, 0, 0}, {0, 0, 45}, kRoad, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);  // start, the turn at the junction, end
    EXPECT_NEAR(path.corners.front().x, -45, 0.01);
    EXPECT_NEAR(path.corners.back().z, 45, 0.01);
    for (const Vector3& p : Walk(path.corners)) {
        EXPECT_TRUE(OnRoad(p)) << "left the road at " << p.ToString();
        EXPECT_FALSE(InBuilding(p)) << p.ToString();
    }
    // Going round the corner costs more than the diagonal would.
    EXPECT_GT(path.Length(), Vector3::Distance({-45, 0, 0}, {0, 0, 45}) + 5);
}

TEST_F(NavMeshTest, PathOverEveryAreaGoesAroundTheBuilding) {
    const Vector3 from{-45, kKerb, 28}, to{-10, kKerb, 28};  // west and east of the building
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    for (const Vector3& p : Walk(path.corners))
        EXPECT_FALSE(InBuilding(p)) << "through the building at " << p.ToString();
    // The straight line is 35 m, so the way round has to exceed 45 m.
    EXPECT_GT(path.Length(), Vector3::Distance(from, to) + 10);

    NavHit hit;
    // Raycast returns true when something blocks the line, not when the line is clear.
    EXPECT_TRUE(mesh->Raycast(from, to, NavMesh::kAllAreas, hit))
        << "the straight line runs into the building";
    // The slack of 0.8 m allows for a mesh edge that does not lie exactly on the wall.
    EXPECT_NEAR(hit.position.x, kBuildingMin[0], 0.8);
    EXPECT_FALSE(mesh->Raycast({-45, kKerb, 12}, {-10, kKerb, 12}, NavMesh::kAllAreas, hit))
        << "clear along the plaza";
    // When nothing is hit, the position is the end of the ray.
    EXPECT_NEAR(hit.position.x, -10, 0.01);
}

TEST_F(NavMeshTest, PedestriansCrossTheRoadOnlyOnTheCrossing) {
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({30, kKerb, 7}, {30, kKerb, -7}, kWalk, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // Voxels round edges out by up to a cell (0.3 m).
    for (const Vector3& p : Walk(path.corners))
        if (std::fabs(p.z) < kRoadHalf - 0.35f) {
            // The bounds are widened by 0.35 m, a little more than one cell, so that rounded edges
            // do not count as straying.
            EXPECT_TRUE(p.x > kCrossingX[0] - 0.35f && p.x < kCrossingX[1] + 0.35f)
                << "on the road at " << p.ToString();
        }

    // No crossing over the north road: the walk stops on the near side.
    ASSERT_TRUE(mesh->CalculatePath({7, kKerb, 30}, {-7, kKerb, 30}, kWalk, path));
    // The call returned true although the goal was not reached, so callers must look at the status
    // to tell a partial path from a complete one.
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    // The road's edge is 5 m from its middle, so the last corner must lie beyond x = 4.65, still
    // on the side it started from.
    EXPECT_GT(path.corners.back().x, kRoadHalf - 0.35f);
}

TEST_F(NavMeshTest, PathFailures) {
    struct Case {
        const char* what;
        Vector3 from, to;
        int mask;
    };
    // In these cases an end point has no allowed mesh near it, or is no number at all. That fails
    // outright, unlike a goal that is on the mesh but cannot be reached, which gives a partial
    // path.
    const Case cases[] = {
        {"start far from the mesh", {0, 30, 0}, {0, 0, 45}, NavMesh::kAllAreas},
        {"end inside the building", {-45, kKerb, 28}, {-27, kKerb, 27}, NavMesh::kAllAreas},
        {"empty mask", {-45, 0, 0}, {0, 0, 45}, 0},
        {"start on no allowed area", {-45, kKerb, 28}, {0, 0, 45}, kRoad},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {0, 0, 45}, NavMesh::kAllAreas},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        path.corners.push_back({1, 2, 3});  // stale contents must go
        EXPECT_FALSE(mesh->CalculatePath(c.from, c.to, c.mask, path)) << c.what;
        EXPECT_EQ(path.status, NavPathStatus::Invalid) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
    }
}

TEST_F(NavMeshTest, SamplePositionHonoursDistanceAndMask) {
    struct Case {
        const char* what;
        Vector3 point;
        float distance;
        int mask;
        bool found;
        int area;  // of the hit, when found
    };
    const Vector3 pavement{30, kKerb, 7.6f};  // 2.6 m from the road's edge
    // The pavement point tests the distance limit from both sides: the road is 2.6 m away, so a
    // reach of 2 finds nothing and a reach of 4 finds it. The point 5 m above the road is out of
    // reach at 4 in the same way.
    const Case cases[] = {
        {"pavement as walkable", pavement, 2, kWalk, true, NavMesh::kWalkableArea},
        {"pavement as road, too far", pavement, 2, kRoad, false, 0},
        {"pavement as road, far enough", pavement, 4, kRoad, true, NavMesh::kRoadArea},
        {"pavement, any area", pavement, 2, NavMesh::kAllAreas, true, NavMesh::kWalkableArea},
        {"crossing paints over the road", {22, 0.3f, 0}, 1, NavMesh::kAllAreas, true, NavMesh::kWalkableArea},
        {"road beside the crossing", {18, 0.3f, 0}, 1, NavMesh::kAllAreas, true, NavMesh::kRoadArea},
        {"roof of the building", {-27, 12.5f, 27}, 2, NavMesh::kAllAreas, false, 0},
        {"inside the building", {-27, 1, 27}, 2, NavMesh::kAllAreas, false, 0},
        {"above the road, beyond reach", {0, 5, 0}, 4, NavMesh::kAllAreas, false, 0},
        {"empty mask", pavement, 2, 0, false, 0},
        {"negative distance", pavement, -1, kWalk, false, 0},
    };
    for (const Case& c : cases) {
        NavHit hit;
        EXPECT_EQ(mesh->SamplePosition(c.point, c.distance, c.mask, hit), c.found) << c.what;
        // The flag in the hit has to agree with the return value, also when nothing was found.
        EXPECT_EQ(hit.hit, c.found) << c.what;
        if (!c.found || !hit.hit) continue;
        // The hit reports its area as a single mask bit, not as an index: road is 2, not 1.
        EXPECT_EQ(hit.mask, 1 << c.area) << c.what;
        EXPECT_LE(hit.distance, c.distance) << c.what;
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.point), 1e-3) << c.what;
    }
}

// Runs the same query before and after raising the road's cost and compares the two routes.
TEST_F(NavMeshTest, AreaCostSteersPathsOffExpensiveAreas) {
    // From the north pavement to the south one: straight over the road is
    // shortest; a high road cost makes the walk go round by the crossing.
    const Vector3 from{10, kKerb, 7}, to{10, kKerb, -7};
    NavMeshPath cheap, dear;
    ASSERT_TRUE(mesh->CalculatePath(from, to, NavMesh::kAllAreas, cheap));
    // About 10 m of road at cost 20 weighs some 200, far more than the detour over the crossing,
    // which counts as walkable ground.
    mesh->SetAreaCost(NavMesh::kRoadArea, 20);
    ASSERT_TRUE(mesh->CalculatePath(from, to, NavMesh::kAllAreas, dear));
    // Back to 1, because the other tests use the same mesh and expect the ordinary cost.
    mesh->SetAreaCost(NavMesh::kRoadArea, 1);
    // The straight line is 14 m, which leaves 2 m for small bends.
    EXPECT_LT(cheap.Length(), 16) << "straight across the road";
    EXPECT_GT(dear.Length(), cheap.Length() + 10) << "round by the crossing";
    for (const Vector3& p : Walk(dear.corners))
        if (std::fabs(p.z) < kRoadHalf - 0.5f) {
            EXPECT_GT(p.x, kCrossingX[0] - 0.5f) << p.ToString();
        }
}

TEST(NavMeshBuild, MalformedInputIsRefused) {
    Debug::SetQuiet(true);
    struct Case {
        const char* what;
        void (*spoil)(NavBuildInput&);
    };
    // Each case breaks one rule of an otherwise good city. The index case uses the vertex count
    // itself, the first value out of range.
    const Case cases[] = {
        {"index count not a multiple of 3", [](NavBuildInput& in) { in.indices.pop_back(); }},
        {"index past the vertices",
         [](NavBuildInput& in) { in.indices[4] = static_cast<int>(in.vertices.size()); }},
        {"negative index", [](NavBuildInput& in) { in.indices[0] = -1; }},
        {"areas for too few triangles", [](NavBuildInput& in) { in.areas.pop_back(); }},
        {"unknown area", [](NavBuildInput& in) { in.areas[1] = 200; }},
        {"vertex not finite",
         [](NavBuildInput& in) { in.vertices[2].y = std::numeric_limits<float>::infinity(); }},
        {"a vertex a million kilometres away", [](NavBuildInput& in) { in.vertices[0].x = 1e9f; }},
        {"zero cell size", [](NavBuildInput& in) { in.settings.cellSize = 0; }},
        {"slope of 90 degrees", [](NavBuildInput& in) { in.settings.agentMaxSlope = 90; }},
        {"tiny tiles", [](NavBuildInput& in) { in.settings.tileSize = 1; }},
    };
    for (const Case& c : cases) {
        NavBuildInput in = MakeCity();
        c.spoil(in);
        Debug::ClearCaptured();
        EXPECT_EQ(NavMeshBuilder::Build(in), nullptr) << c.what;
        // A null mesh alone does not tell the caller what was wrong, so a logged message is
        // required too.
        EXPECT_TRUE(Debug::Contains("cannot build the navigation mesh")) << c.what;
    }
}

// Having nothing to walk on is not an error: Build returns a mesh without polygons, and null is
// kept for malformed input.
TEST(NavMeshBuild, NothingWalkableGivesAnEmptyMesh) {
    Debug::SetQuiet(true);
    NavBuildInput none;
    NavBuildInput onlyBuilding;
    AddBox(onlyBuilding, 0, 0, 10, 10, 0, 10);
    NavBuildInput tooSteep;  // a 60 degree ramp
    // A rise of 17.3 over a run of 10 has a tangent of 1.73, hence 60 degrees. The corners are
    // ordered so that the ramp faces up, which leaves the slope as the reason to drop it.
    tooSteep.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 17.3f, 10}, {10, 17.3f, 0}};
    tooSteep.indices = {0, 1, 2, 0, 2, 3};
    tooSteep.areas = {0, 0};
    for (const NavBuildInput* in : {&none, &onlyBuilding, &tooSteep}) {
        std::unique_ptr<NavMesh> mesh = NavMeshBuilder::Build(*in);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->polygonCount(), 0);
        NavHit hit;
        EXPECT_FALSE(mesh->SamplePosition({5, 0, 5}, 50, NavMesh::kAllAreas, hit));
        NavMeshPath path;
        EXPECT_FALSE(mesh->CalculatePath({1, 0, 1}, {8, 0, 8}, NavMesh::kAllAreas, path));
        // An empty mesh must also pass through bytes and back, or a cache could never keep one.
        EXPECT_TRUE(NavMesh::Load(mesh->Serialize()) != nullptr);
    }
}

TEST(NavMeshBuild, ThreadCountDoesNotChangeTheMesh) {
    Debug::SetQuiet(true);
    NavBuildSettings one, many;
    one.threads = 1;
    many.threads = 4;
    // A tile is 64 times 0.3 = 19.2 m wide, so 100 m takes 6 tiles a side.
    one.tileSize = many.tileSize = 64;  // 36 tiles, so the workers really share them
    const auto a = NavMeshBuilder::Build(MakeCity(one));
    const auto b = NavMeshBuilder::Build(MakeCity(many));
    ASSERT_TRUE(a && b);
    // Fewer than 36 may remain, as tiles without walkable ground are left out.
    EXPECT_GT(a->tileCount(), 16);
    // The tiles must end up in the same order whichever worker finishes first, or the bytes would
    // differ.
    EXPECT_EQ(a->Serialize(), b->Serialize());
    EXPECT_EQ(a->inputHash(), b->inputHash());
}
