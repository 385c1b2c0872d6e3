// The autopilot's driving core in the day city with traffic: it plans over the
// road grid, drives through turns, signals and traffic with the player's own
// inputs, and stops inside a bay at the goal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"
#include "content/templates/TaxiTemplates.h"
#include "content/templates/TrafficLooks.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/InputService.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/VehicleStandardInput.h"
#include "tests/support/TempFolder.h"
#include "tools/autopilot/Chauffeur.h"

using namespace engine;
using autopilot::Chauffeur;
using autopilot::LaneGoal;

namespace {

// Runs the chauffeur at the start of every frame, as the autopilot does.
class TestDriver : public InputDriver {
public:
    Chauffeur chauffeur;
    Ref<VehicleController> car;
    double last = 0;
    void BeforeInput(double frameTime) override {
        const float dt = static_cast<float>(frameTime - last);
        last = frameTime;
        if (VehicleController* c = car.get()) Chauffeur::Apply(chauffeur.Update(*c, dt));
    }
};

// Hard contacts with other road users, counted the way the game counts crashes.
class CrashCounter : public Component {
public:
    int crashes = 0;
    void OnCollisionEnter(const Collision& c) override {
        auto* car = GetComponent<VehicleController>();
        if (c.gameObject && !c.gameObject->CompareTag("Untagged") && car && car->speed() > 5.0f) ++crashes;
    }
};

class ChauffeurInCity : public ::testing::Test {
protected:
    // The city's navigation cache, shared by the suite's tests.
    static inline std::unique_ptr<testkit::TempFolder> cache;
    static void SetUpTestSuite() { cache = std::make_unique<testkit::TempFolder>("taxi-chauffeur-test"); }
    static void TearDownTestSuite() { cache.reset(); }

    void SetUp() override {
        Debug::SetQuiet(true);
        game = std::make_unique<Engine>(EngineConfig{.seed = 7});
        input = game->AddService(std::make_unique<InputService>());
        game->AddService(std::make_unique<PhysicsWorld>());
        game->AddService(std::make_unique<NavigationService>());
        content::CitySettings s;
        s.navCacheFolder = cache->path().string();
        content::CityGenerator().Build(GameObject::Create("Environment"), s);
        city = content::CityLayout::Current();
        ASSERT_NE(city, nullptr);

        const content::CityPose& start = city->startPoints.front();
        GameObject* taxi = Instantiate(content::TaxiTemplates::All().front(),
                                       start.position + Vector3{0, 0.3f, 0}, start.rotation);
        taxi->SetTag("Player");
        car = taxi->GetComponent<VehicleController>();
        ASSERT_NE(car, nullptr);
        crashes = taxi->AddComponent<CrashCounter>();
        auto* pedals = GameObject::Create("Controls")->AddComponent<VehicleStandardInput>();
        pedals->isOpenWorldMode = false;
        pedals->target = car;
        auto* traffic = GameObject::Create("TrafficManager")->AddComponent<TrafficManager>();
        content::UseTemplatesForTraffic(*traffic);
        traffic->SetPlayer(taxi);

        auto d = std::make_unique<TestDriver>();
        driver = d.get();
        driver->car = car;
        input->AddDriver(std::move(d));
        game->RunFor(3.0, kDt);  // traffic fills in around the taxi
    }
    void TearDown() override {
        game.reset();
        Debug::SetQuiet(false);
    }

    // Drives to `goal`; true once stopped there within `seconds`.
    bool DriveTo(const LaneGoal& goal, double seconds) {
        driver->chauffeur.SetGoal(goal);
        for (double t = 0; t < seconds; t += 0.5) {
            game->RunFor(0.5, kDt);
            if (driver->chauffeur.arrived()) return true;
        }
        return false;
    }

    static constexpr double kDt = 1.0 / 60.0;
    std::unique_ptr<Engine> game;
    InputService* input = nullptr;
    const content::CityLayout* city = nullptr;
    Ref<VehicleController> car;
    Ref<CrashCounter> crashes;
    TestDriver* driver = nullptr;
};

}  // namespace

TEST_F(ChauffeurInCity, PlansLaneRoutesThatKeepLeftAndAvoidRoadWorks) {
    const autopilot::RoadRouter* router = driver->chauffeur.router();
    ASSERT_NE(router, nullptr);
    // Every spot's bay lies in a lane whose traffic keeps left, and can be reached from the start.
    const content::CityPose& start = city->startPoints.front();
    const Vector3 heading = start.rotation * Vector3::forward();
    for (const content::CitySpot& spot : city->spots) {
        SCOPED_TRACE(spot.name);
        auto lane = router->LaneBeside(spot.lanePoint);
        ASSERT_TRUE(lane.has_value());
        EXPECT_LT(Vector3::Distance(lane->point, spot.lanePoint), 0.5f);
        auto route = router->Plan(start.position, heading, *lane);
        ASSERT_GE(route.size(), 2u);
        EXPECT_EQ(route.back().speed, 0.0f);
        EXPECT_LT(Vector3::Distance(route.back().p, lane->point), 0.5f);
        for (size_t i = 1; i < route.size(); ++i) {
            const Vector3 a = route[i - 1].p, b = route[i].p;
            for (float t = 0; t <= 1.0f; t += 0.1f) {
                const Vector3 p = Vector3::Lerp(a, b, t);
                ASSERT_TRUE(city->OnRoad(p.x, p.z)) << "off the road at " << p.x << "," << p.z;
                for (const content::CityRect& h : city->hurdles)
                    ASSERT_FALSE(h.Contains(p.x, p.z)) << "through road works";
            }
        }
    }
}

TEST_F(ChauffeurInCity, DrivesThroughTrafficAndStopsInsideTheBayOfEachGoal) {
    // A chain of customer spots, each reached from where the last drive stopped:
    // straight runs, turns both ways, signals, the river bridges and live traffic.
    const autopilot::RoadRouter* router = driver->chauffeur.router();
    ASSERT_NE(router, nullptr);
    int spot = 0;
    for (int leg = 0; leg < 3; ++leg) {
        spot = city->spots[static_cast<size_t>(spot)].destination;
        const content::CitySpot& to = city->spots[static_cast<size_t>(spot)];
        SCOPED_TRACE(to.name);
        auto goal = router->LaneBeside(to.lanePoint);
        ASSERT_TRUE(goal.has_value());
        ASSERT_TRUE(DriveTo(*goal, 240.0)) << "still " << driver->chauffeur.remaining() << " m to go";
        // Inside the 12 m by 5 m bay, nearly at rest, facing along the lane.
        const Vector3 p = car->transform()->position() - goal->point;
        const Vector3 across = autopilot::LeftOf(goal->direction);
        EXPECT_LT(std::fabs(Vector3::Dot(p, goal->direction)), 4.0f);
        EXPECT_LT(std::fabs(Vector3::Dot(p, across)), 1.5f);
        EXPECT_LT(std::fabs(car->speed()), 0.5f);
        EXPECT_GT(Vector3::Dot(car->transform()->forward(), goal->direction), 0.9f);
    }
    EXPECT_LE(crashes->crashes, 1);
}
