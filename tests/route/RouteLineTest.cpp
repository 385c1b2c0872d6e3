// The taxi's route line and the walking-path line over a small road.
#include "RouteFixture.h"
#include "engine/render/LineRenderer.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/DrawMapPathOnStart.h"
#include "game/taxi/GamePlayScript.h"

namespace {

// Fixture with the taxi on the western arm and the destination on the northern one, so the route
// has to go round the bend.
class RouteLine : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        BuildRoad();
        taxi = Place("Taxi", {-30, 0, 0});
        // The drawer is a child at local zero, so moving the taxi also moves the start of the
        // route.
        drawer = Place("Route", {}, taxi)->AddComponent<DrawMapPath>();
        line = Place("RouteLine", {})->AddComponent<engine::LineRenderer>();
        drawer->line = line;
        destination = Place("Destination", {0, 0, 35});
        drawer->Target = destination->transform();
    }

    engine::GameObject* taxi = nullptr;
    DrawMapPath* drawer = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::GameObject* destination = nullptr;
};

TEST_F(RouteLine, FollowsTheRoadAndIsRecomputedEveryThirdFrame) {
    // No recomputation falls in the first two frames, so the line is still empty here.
    Frames(2);
    EXPECT_EQ(line->positionCount(), 0) << "drawn before the third frame";
    Frames(1);
    ASSERT_GE(line->positionCount(), 3) << "a route across the bend turns at its inner corner";
    const auto& route = line->positions();
    EXPECT_LT(FlatDistance(route.front(), taxi->transform()->position()), 0.5f);
    EXPECT_LT(FlatDistance(route.back(), destination->transform()->position()), 0.5f);
    // The pavement is where z is above 5 and x below -5, so a road point must fail at least one of
    // these. The inner corner (-5, 5) passes within the 5 cm margin, while (-20, 10) would not.
    for (const auto& p : route) EXPECT_TRUE(p.z <= 5.05f || p.x >= -5.05f) << "corner off the road";
    EXPECT_EQ(drawer->RoadArea, 1 << engine::NavMesh::kRoadArea);

    // A new target shows on the third frame after the last recomputation, not before.
    destination->transform()->SetPosition({-35, 0, 0});
    // These are frames four and five; the next recomputation comes on frame six.
    Frames(2);
    EXPECT_LT(FlatDistance(line->positions().back(), {0, 0, 35}), 0.5f);
    Frames(1);
    EXPECT_LT(FlatDistance(line->positions().back(), {-35, 0, 0}), 0.5f);
}

TEST_F(RouteLine, OffTheRoadTheLastRouteStaysUntilTheTaxiIsBack) {
    Frames(3);
    // A copy, because the comparison below needs the old points even if the line is rewritten.
    const std::vector<engine::Vector3> lastRoute = line->positions();
    ASSERT_GE(lastRoute.size(), 3u);

    // Onto the pavement, 5 m from the road: beyond the 2 m sample.
    taxi->transform()->SetPosition({-30, 0.15f, 10});
    destination->transform()->SetPosition({0, 0, 20});
    // Six frames cover two recomputations, so the moved destination had two chances to change the
    // line.
    Frames(6);
    EXPECT_EQ(line->positions(), lastRoute);

    // Back within 2 m of the road, the route starts from the taxi again.
    taxi->transform()->SetPosition({-20, 0.15f, 6.5f});
    Frames(3);
    ASSERT_GE(line->positionCount(), 2);
    // The route starts at the nearest road point rather than under the taxi, hence the wider
    // tolerance.
    EXPECT_LT(FlatDistance(line->positions().front(), {-20, 0, 5}), 2.0f);
    EXPECT_LT(FlatDistance(line->positions().back(), {0, 0, 20}), 0.5f);
}

TEST_F(RouteLine, OffTheRoadBeforeAnyRouteDrawsNothing) {
    taxi->transform()->SetPosition({-30, 0.15f, 10});
    Frames(6);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(RouteLine, AMissingRoadAreaGivesMaskZeroAndNoLineWithOneLogLine) {
    drawer->roadAreaName = "Motorway";
    // Nine frames hold three recomputations, enough to tell a single log line from a repeated one.
    Frames(9);
    EXPECT_EQ(drawer->RoadArea, 0);
    EXPECT_EQ(line->positionCount(), 0);
    int lines = 0;
    for (const auto& l : engine::Debug::Captured())
        lines += l.text.find("no navigation area") != std::string::npos;
    EXPECT_EQ(lines, 1) << "logged once, not every recomputation";
}

TEST_F(RouteLine, ResetTargetCollapsesTheLineOntoTheTaxi) {
    Frames(3);
    drawer->ResetTarget();
    EXPECT_TRUE(drawer->isTaxi);
    // The collapse is drawn at the next recomputation, not by ResetTarget itself.
    Frames(3);
    for (const auto& p : line->positions()) EXPECT_LT(FlatDistance(p, taxi->transform()->position()), 0.5f);
}

TEST_F(RouteLine, SetDestinationAtFirstDrawsAtOnceFromTheGivenStart) {
    engine::GameObject* start = Place("Start", {0, 0, -3});
    // No frame is run before the checks, so the line must be drawn within the call. It starts at
    // the given transform and not at the taxi 30 m to the west.
    drawer->SetDestinationAtFirst(start->transform());
    ASSERT_GE(line->positionCount(), 2);
    EXPECT_LT(FlatDistance(line->positions().front(), {0, 0, -3}), 0.5f);
    EXPECT_LT(FlatDistance(line->positions().back(), {0, 0, 35}), 0.5f);
    drawer->SetDestinationAtFirst(nullptr);  // ignored
    EXPECT_GE(line->positionCount(), 2);
}

TEST_F(RouteLine, TakesTheControllersRouteLineAndTheNewestDrawerIsPublished) {
    EXPECT_EQ(DrawMapPath::_instance.get(), drawer);
    engine::GameObject* controller = Place("GamePlay", {});
    auto* gameplay = controller->AddComponent<GamePlayScript>();
    // A plain object without a LineRenderer; one must be present on it by the time the second
    // drawer has run.
    gameplay->line = Place("RouteLine", {});
    // A swapped-in taxi: its drawer takes over and finds the controller's line.
    engine::GameObject* taxi2 = Place("Taxi2", {-30, 0, 0});
    // Its line is left unset so that it has to take the controller's.
    auto* drawer2 = Place("Route", {}, taxi2)->AddComponent<DrawMapPath>();
    drawer2->Target = destination->transform();
    EXPECT_EQ(DrawMapPath::_instance.get(), drawer2);
    Frames(3);
    auto* controllerLine = gameplay->line->GetComponent<engine::LineRenderer>();
    ASSERT_NE(controllerLine, nullptr);
    EXPECT_EQ(drawer2->line.get(), controllerLine);
    EXPECT_GE(controllerLine->positionCount(), 3);
}

// Fixture for the walking path, with both ends on the pavement at height 0.15. The walker is given
// no LineRenderer, so the tests fetch one from its object after a call.
class WalkingPath : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        BuildRoad();
        walker = Place("Guide", {-35, 0.15f, 10})->AddComponent<DrawMapPathOnStart>();
        kiosk = Place("Kiosk", {-10, 0.15f, 12});
    }
    DrawMapPathOnStart* walker = nullptr;
    engine::GameObject* kiosk = nullptr;
};

TEST_F(WalkingPath, DrawsOverThePavementOnceOrEveryFrameWhenAsked) {
    walker->SetDestinationAtFirst(kiosk->transform());
    auto* line = walker->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // Drawn inside the call, as no frame has run yet.
    ASSERT_GE(line->positionCount(), 2);
    EXPECT_LT(FlatDistance(line->positions().back(), kiosk->transform()->position()), 0.5f);
    EXPECT_TRUE(
        engine::Debug::Contains("Target Name : Kiosk Corners " + std::to_string(line->positionCount())));

    kiosk->transform()->SetPosition({-20, 0.15f, 14});
    Frames(2);
    // The old end at (-10, 12) is about 10 m from the kiosk's new place, so a stale line is easy
    // to tell from a redrawn one.
    EXPECT_GT(FlatDistance(line->positions().back(), {-20, 0, 14}), 1.0f) << "redrawn without DrawPath";
    walker->DrawPath = true;
    // One frame is enough here, as this path does not wait for a third frame like the taxi's
    // route.
    Frames(1);
    EXPECT_LT(FlatDistance(line->positions().back(), {-20, 0, 14}), 0.5f);
}

TEST_F(WalkingPath, BadTargetsAndAreasDrawNothing) {
    walker->SetDestinationAtFirst(nullptr);
    // The logged message must carry the name of the walker's own object, so the bad call can be
    // traced to it.
    EXPECT_TRUE(engine::Debug::Contains("Guide"));
    EXPECT_FALSE(walker->trans);

    walker->walkAreaName = "Sidewalk";
    walker->SetDestinationAtFirst(kiosk->transform());
    EXPECT_EQ(walker->RoadArea, 0);
    auto* line = walker->GetComponent<engine::LineRenderer>();
    // Either outcome counts as nothing drawn: no renderer on the object, or one without points.
    EXPECT_TRUE(!line || line->positionCount() == 0);
    EXPECT_TRUE(engine::Debug::Contains("no navigation area \"Sidewalk\""));
}

}  // namespace
