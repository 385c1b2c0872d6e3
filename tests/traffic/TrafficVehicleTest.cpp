// Traffic vehicles on small hand-made lanes inside real engine frames: lane
// following, stop lines, queueing behind what is ahead, knocks and bikes.
#include <gtest/gtest.h>

#include <algorithm>

#include "TrafficTestKit.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/BikeComponents.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficTemplates.h"
#include "engine/traffic/WheelsRotation.h"

using namespace engine;
using namespace traffictest;

namespace {

// Cars and a bike are placed on short lanes, the engine is stepped, and their position, speed and
// status are compared with what the lane's geometry allows. Knocks are not simulated: a test fills
// in a Collision and passes it straight to OnCollisionEnter, then runs frames to see the reaction.
// Tests in which a body must come loose add a PhysicsWorld before creating the vehicle. The
// parameterised suites repeat one scenario with different obstacles or landing poses. The helper
// here returns the shortest distance from a point to a chain of segments, or 1e9 if there are
// fewer than two points.
float DistanceToPolyline(const Vector3& p, const std::vector<Vector3>& points) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = points[i], ab = points[i + 1] - a;
        // Projects p onto the segment and clamps to its ends. For p = (1, 0, 5) and a segment from
        // the origin to z = 10, t = 50 / 100 = 0.5 and the distance is 1. Neighbouring points must
        // differ, or the divisor is zero.
        float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / ab.sqrMagnitude());
        best = std::min(best, Vector3::Distance(p, a + ab * t));
    }
    return best;
}

class TrafficVehicleTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetQuiet(true); }
    Engine engine;
};

TEST_F(TrafficVehicleTest, FollowsBentLaneToItsEndAndStops) {
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {10, 0, 20}, {20, 0, 25}};
    auto lane = MakeLane(points);
    TrafficVehicle* car = MakeCar(lane[0], 10.0f);
    float farthestOff = 0;
    // The path is about 41 m, a little over 4 s at 10 m/s, so 8 s leaves room for speeding up,
    // slowing and standing still at the end.
    for (int i = 0; i < 60 * 8; ++i) {
        engine.Frame(1.0 / 60);
        Vector3 p = car->transform()->position();
        float off = DistanceToPolyline(p, points);
        // Keeps the worst deviation of the whole run, so that cutting a corner for a few frames is
        // caught too.
        farthestOff = std::max(farthestOff, off);
        EXPECT_LE(car->speed(), car->cruiseSpeed + 1e-3f);
    }
    EXPECT_TRUE(car->arrived());
    EXPECT_FLOAT_EQ(car->speed(), 0.0f);
    // The car must finish on the last node itself, not a braking distance short of it.
    EXPECT_LT(Vector3::Distance(car->transform()->position(), {20, 0, 25}), 1e-3f);
    EXPECT_LT(farthestOff, 0.05f);
    // It faces along the last leg.
    EXPECT_GT(Vector3::Dot(car->transform()->forward(), Vector3(2, 0, 1).normalized()), 0.95f);
}

TEST_F(TrafficVehicleTest, CrossesToTheLaneAheadWhereItsLaneEnds) {
    auto approach = MakeLane({{0, 0, 0}, {0, 0, 15}, {0, 0, 30}});
    // Starts 10.8 m from the end of the approach, while the returning lane starts only 6.9 m from
    // it. Picking the nearest start would therefore choose the wrong lane; direction has to count.
    auto onward = MakeLane({{4, 0, 40}, {20, 0, 40}, {40, 0, 40}});  // right turn across the junction
    auto back = MakeLane({{-3.5f, 0, 36}, {-3.5f, 0, 0}});  // just ahead, but coming back: never taken
    auto* manager = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
    // The manager is here for its lane graph; zero counts keep its own traffic off the road.
    manager->maxVehicles = 0;
    manager->maxHumans = 0;
    std::vector<Node*> all;
    for (auto* lane : {&approach, &onward, &back}) all.insert(all.end(), lane->begin(), lane->end());
    manager->SetLaneGraph(all);
    TrafficVehicle* car = MakeCar(approach[0], 10.0f);
    // The route is about 77 m with the gap included, so 12 s at 10 m/s is ample.
    engine.RunFor(12.0);
    EXPECT_TRUE(car->arrived());
    EXPECT_LT(Vector3::Distance(car->transform()->position(), {40, 0, 40}), 1e-3f);

    // A lane end with nothing near: the car stops there.
    TrafficVehicle* lone = MakeCar(back[0], 10.0f);
    engine.RunFor(6.0);
    EXPECT_TRUE(lone->arrived());
    EXPECT_LT(Vector3::Distance(lone->transform()->position(), {-3.5f, 0, 0}), 1e-3f);
}

TEST_F(TrafficVehicleTest, WaitsAtStopLineUntilItClears) {
    auto lane = StraightLane(0, 120);
    WayControl* line = lane[5]->gameObject()->AddComponent<WayControl>();  // at z = 50
    line->stop = true;
    TrafficVehicle* car = MakeCar(lane[0]);
    engine.RunFor(10.0);
    // The position is the car's centre and it drives along +Z, so adding half its length gives the
    // front bumper.
    float front = car->transform()->position().z + car->halfLength;
    EXPECT_FLOAT_EQ(car->speed(), 0.0f);
    EXPECT_EQ(car->status, TrafficStatus::Waiting);
    EXPECT_LE(front, 50.0f);
    // Together with the check above, this makes the car stop short of the line but within 1.5 m of
    // it.
    EXPECT_GT(front, 48.5f);
    engine.RunFor(3.0);
    EXPECT_FLOAT_EQ(car->transform()->position().z + car->halfLength, front);  // red holds it

    line->stop = false;
    engine.RunFor(3.0);
    EXPECT_GT(car->transform()->position().z, 52.0f);
    EXPECT_EQ(car->status, TrafficStatus::Driving);
}

TEST_F(TrafficVehicleTest, DrivesOnWhenTheLineTurnsRedTooLateToStop) {
    auto lane = StraightLane(0, 120);
    WayControl* line = lane[5]->gameObject()->AddComponent<WayControl>();
    // A frame at 12 m/s covers 0.2 m, so the loop ends with the front between 48.0 and about 48.2,
    // just under 2 m from the line.
    TrafficVehicle* car = MakeCar(lane[0]);
    while (car->transform()->position().z + car->halfLength < 48.0f) engine.Frame(1.0 / 60);
    // A slow car could still stop in that distance, so the case means something only at near
    // cruising speed.
    ASSERT_GT(car->speed(), 10.0f);
    line->stop = true;  // 2 m left at 12 m/s needs 36 m/s^2 of braking
    engine.RunFor(2.0);
    EXPECT_GT(car->transform()->position().z, 60.0f);
}

// What stands in the lane 40 m ahead, and whether the car must queue behind it.
struct Obstacle {
    // Picks the branch that places the obstacle and also becomes the test's name.
    const char* name;
    // Used only to work out the gap, so it has to agree with the size the vehicle code assumes for
    // that obstacle.
    float halfLength;  // metres, of the obstacle
    bool blocks;
};

class QueueTest : public TrafficVehicleTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(QueueTest, StopsBehindWhatIsAheadInItsLane) {
    const Obstacle o = GetParam();
    auto lane = StraightLane(0, 150);
    // Held as a string so that == compares the text and not the pointers.
    const std::string kind = o.name;
    if (kind == "stopped car") {
        MakeCar(lane[4], 0.0f);  // parked on the lane at z = 40
    } else if (kind == "oncoming car") {
        // This lane runs towards -Z, 3.5 m to the side. The car is put on its middle node, level
        // with the other obstacles at z = 40.
        auto other = MakeLane({{3.5f, 0, 60}, {3.5f, 0, 40}, {3.5f, 0, 0}});
        MakeCar(other[1], 0.0f);
    } else if (kind == "walker") {
        GameObject* walker = GameObject::Create("Walker");
        // Slightly off the lane's centre, as the taxi is below, so blocking cannot depend on an
        // exact line-up.
        walker->transform()->SetPosition({0.5f, 0, 40});
        walker->AddComponent<ThirdPersonCharacter>();
    } else if (kind == "player") {
        auto* manager = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
        manager->maxVehicles = 0;
        manager->maxHumans = 0;
        GameObject* taxi = GameObject::Create("Taxi");
        taxi->SetTag("Player");
        taxi->transform()->SetPosition({-0.8f, 0, 40});
        // The taxi carries no traffic component; it is made known through the manager.
        manager->SetPlayer(taxi);
    }
    TrafficVehicle* car = MakeCar(lane[0]);
    engine.RunFor(10.0);
    // Distance from the car's front to the obstacle's near side. With a half length of 2.2 that
    // side is at z = 37.8, so a front at 35.3 leaves a gap of 2.5.
    float gap = 40.0f - o.halfLength - (car->transform()->position().z + car->halfLength);
    if (o.blocks) {
        EXPECT_FLOAT_EQ(car->speed(), 0.0f) << o.name;
        EXPECT_GE(gap, 1.5f) << o.name;
        EXPECT_LE(gap, car->followGap + 0.5f) << o.name;
    } else {
        // At 12 m/s an unhindered car covers far more than 60 m in 10 s, so this shows that it did
        // not queue.
        EXPECT_GT(car->transform()->position().z, 60.0f) << o.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, QueueTest,
                         ::testing::Values(Obstacle{"stopped car", 2.2f, true},
                                           Obstacle{"walker", 0.4f, true}, Obstacle{"player", 2.4f, true},
                                           Obstacle{"oncoming car", 2.2f, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may not contain spaces, so "stopped car" becomes
                             // "stopped_car".
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(TrafficVehicleTest, KnockFromThePlayerBrakesWithHazardsThenResumes) {
    auto lane = StraightLane(0, 300);
    TrafficVehicle* car = MakeCar(lane[0]);
    GameObject* stranger = GameObject::Create("Box");
    GameObject* taxi = GameObject::Create("Taxi");
    taxi->SetTag("Player");
    engine.RunFor(3.0);
    ASSERT_GT(car->speed(), 5.0f);

    Collision bump;
    bump.gameObject = stranger;
    // A light knock: the car brakes but keeps to its lane, unlike the impact of 20 used in the
    // wreck tests.
    bump.impactSpeed = 5.0f;
    car->OnCollisionEnter(bump);
    EXPECT_FALSE(car->hazardLights);  // only the player's car counts

    bump.gameObject = taxi;
    car->OnCollisionEnter(bump);
    EXPECT_TRUE(car->hazardLights);
    EXPECT_EQ(car->status, TrafficStatus::Hit);
    // The stop and the wait are separate stages: after 1.5 s the car stands with its hazards on,
    // and 3 s later it is moving with them off.
    engine.RunFor(1.5);
    EXPECT_FLOAT_EQ(car->speed(), 0.0f);
    EXPECT_TRUE(car->hazardLights);
    engine.RunFor(3.0);
    EXPECT_FALSE(car->hazardLights);
    EXPECT_GT(car->speed(), 1.0f);
}

TEST_F(TrafficVehicleTest, KnockedBikeThrowsItsRiderBackAndRemovesHimLater) {
    // Added before the bike exists, so that the rider's body has a world to move in once it is
    // freed.
    engine.AddService(std::make_unique<PhysicsWorld>());
    auto lane = StraightLane(0, 300);
    GameObject* bikeGo = Instantiate(TrafficTemplates::Bike(), Vector3::zero(), Quaternion::identity());
    auto* bike = bikeGo->GetComponent<TrafficVehicle>();
    bike->despawnAtEnd = false;
    bike->SetLane(lane[0]);
    auto* comps = bikeGo->GetComponent<BikeComponents>();
    // A reference of its own, since the bike drops its driver when knocked. It turns null when the
    // rider is destroyed, which the last check relies on.
    Ref<GameObject> rider = comps->driver;
    ASSERT_TRUE(rider);
    EXPECT_EQ(bikeGo->tag(), "Bcycle");
    engine.RunFor(2.0);
    Transform* wheel = bikeGo->GetComponent<WheelsRotation>()->wheels[0].get();
    Quaternion spun = wheel->localRotation();
    engine.Frame(1.0 / 60);
    EXPECT_GT(Quaternion::Angle(spun, wheel->localRotation()), 14.0f);  // 15 degrees a frame while riding

    GameObject* taxi = GameObject::Create("Taxi");
    taxi->SetTag("Player");
    Collision knock;
    knock.gameObject = taxi;
    knock.impactSpeed = 6.0f;
    bike->OnCollisionEnter(knock);
    // The flag changes inside the collision call, while the rider's release is checked after the
    // next frame.
    EXPECT_FALSE(comps->driving);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(comps->driver);
    ASSERT_TRUE(rider);
    // Without a parent he no longer moves along with the bike.
    EXPECT_EQ(rider->transform()->parent(), nullptr);
    auto* body = rider->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(rider->GetComponent<Collider>()->enabled());
    EXPECT_LT(body->velocity().z, -30.0f);  // thrown back, against the bike's forward (+Z)

    // Sampled again after the knock, so the later comparison covers the riderless time alone.
    spun = wheel->localRotation();
    engine.RunFor(9.5);
    EXPECT_TRUE(rider);
    EXPECT_EQ(bike->status, TrafficStatus::EmptyOn);
    EXPECT_FLOAT_EQ(bike->speed(), 0.0f);
    EXPECT_LT(Quaternion::Angle(spun, wheel->localRotation()), 1e-3f);  // wheels rest once riderless
    // He is still there after 9.5 s and gone a second later, which puts his removal at about ten
    // seconds.
    engine.RunFor(1.0);
    EXPECT_FALSE(rider);
}

}  // namespace

namespace {

// A hard knock frees the body; a car left on its roof goes, one back on its wheels drives on.
struct WreckCase {
    const char* name;
    bool flipped;
    bool removed;
};

// Stands apart from TrafficVehicleTest, because the parameter comes with the base class; each case
// gets a new engine.
class WreckTest : public ::testing::TestWithParam<WreckCase> {
protected:
    void SetUp() override { Debug::SetQuiet(true); }
    Engine engine;
};

TEST_P(WreckTest, HardKnockFreesTheBody) {
    const WreckCase w = GetParam();
    engine.AddService(std::make_unique<PhysicsWorld>());
    GameObject* ground = GameObject::Create("Ground");
    auto* slab = ground->AddComponent<BoxCollider>();
    slab->SetSize({400, 1, 400});
    // The slab is 1 m thick and centred at -0.5, so its top lies at y = 0, level with the lane.
    slab->SetCenter({0, -0.5f, 0});
    auto lane = StraightLane(0, 300);
    GameObject* carGo = Instantiate(TrafficTemplates::Cars()[0], Vector3::zero(), Quaternion::identity());
    // A reference and not a raw pointer, so that the test can tell when the car has been
    // destroyed.
    Ref<TrafficVehicle> car = carGo->GetComponent<TrafficVehicle>();
    car->despawnAtEnd = false;
    car->SetLane(lane[0]);
    engine.RunFor(2.0);
    GameObject* taxi = GameObject::Create("Taxi");
    taxi->SetTag("Player");
    Collision crash;
    crash.gameObject = taxi;
    crash.impactSpeed = 20.0f;
    car->OnCollisionEnter(crash);
    EXPECT_TRUE(car->wrecked()) << w.name;
    EXPECT_FALSE(carGo->GetComponent<Rigidbody>()->isKinematic()) << w.name;
    // Sets the landing pose by hand. The 1 m lift gives room for the roof-down pose above the
    // slab, and a roll of 180 degrees about Z puts the car on its roof.
    carGo->transform()->SetPositionAndRotation(carGo->transform()->position() + Vector3(0, 1, 0),
                                               Quaternion::Euler(0, 0, w.flipped ? 180.0f : 0.0f));
    // Waits on the car's own delay plus a second, which must also be enough for the upright car to
    // recover.
    engine.RunFor(car->flippedDespawnDelay + 1.0f);
    EXPECT_EQ(!car, w.removed) << w.name;
    // After removal neither the component nor its object may be touched, so these checks are for
    // the surviving car.
    if (!w.removed) {
        EXPECT_FALSE(car->wrecked()) << w.name;
        // Kinematic again means the lane code, not physics, is moving the body.
        EXPECT_TRUE(carGo->GetComponent<Rigidbody>()->isKinematic()) << w.name;
        EXPECT_GT(car->speed(), 1.0f) << w.name;
    }
}

// Thrown beside its lane and past the node it was heading for, the car takes up
// the lane ahead instead of turning back across the road to that node.
TEST_F(TrafficVehicleTest, KnockedPastItsNodeDrivesOnAlongTheLane) {
    engine.AddService(std::make_unique<PhysicsWorld>());
    GameObject* ground = GameObject::Create("Ground");
    auto* slab = ground->AddComponent<BoxCollider>();
    slab->SetSize({400, 1, 400});
    slab->SetCenter({0, -0.5f, 0});
    auto lane = StraightLane(0, 300);
    GameObject* carGo = Instantiate(TrafficTemplates::Cars()[0], Vector3::zero(), Quaternion::identity());
    Ref<TrafficVehicle> car = carGo->GetComponent<TrafficVehicle>();
    car->despawnAtEnd = false;
    car->SetLane(lane[0]);
    engine.RunFor(2.0);
    GameObject* taxi = GameObject::Create("Taxi");
    taxi->SetTag("Player");
    Collision crash;
    crash.gameObject = taxi;
    crash.impactSpeed = 20.0f;
    car->OnCollisionEnter(crash);
    ASSERT_TRUE(car->wrecked());
    // Read after the crash, so it is the node the car was heading for when it was knocked.
    const float nodeZ = car->targetNode()->transform()->position().z;
    const Vector3 thrown{-4.0f, 0.8f, nodeZ + 0.5f};  // across the lane, facing the kerb
    carGo->transform()->SetPositionAndRotation(thrown, Quaternion::Euler(0, -90.0f, 0));
    // Clears the speed left by the knock, so that the recovery starts from the chosen pose alone.
    carGo->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    float lowestZ = thrown.z;
    // Samples every 0.1 s, because a short trip backwards would not show in the final position.
    for (float t = 0; t < car->resumeDelay + 3.0f; t += 0.1f) {
        engine.RunFor(0.1);
        lowestZ = std::min(lowestZ, carGo->transform()->position().z);
    }
    ASSERT_FALSE(car->wrecked());
    EXPECT_GT(car->speed(), 1.0f);
    // For a unit heading this means within 60 degrees of the lane's direction, though the car
    // began at a right angle to it.
    EXPECT_GT(car->heading().z, 0.5f);
    EXPECT_GT(car->targetNode()->transform()->position().z, thrown.z);
    // The car starts 0.5 m past the node and may slip back 0.3 m while turning, so it stays at
    // least 0.2 m beyond it.
    EXPECT_GT(lowestZ, thrown.z - 0.3f);  // never back toward the node it had passed
}

INSTANTIATE_TEST_SUITE_P(Cases, WreckTest,
                         ::testing::Values(WreckCase{"on its roof", true, true},
                                           WreckCase{"on its wheels", false, false}),
                         [](const auto& info) {
                             return std::string(info.param.flipped ? "flipped" : "upright");
                         });

TEST_F(TrafficVehicleTest, DecorativeSpinnerTurnsItselfFifteenDegreesAFrameUntilSwitchedOff) {
    // On a prop of its own (no vehicle, no wheels listed) it turns the object it is on.
    GameObject* fan = GameObject::Create("Fan");
    auto* spin = fan->AddComponent<WheelsRotation>();
    // One frame runs before the first sample, so that start-up is not part of the measured turn.
    engine.Frame(1.0 / 60);
    Quaternion before = fan->transform()->localRotation();
    engine.Frame(1.0 / 60);
    EXPECT_NEAR(Quaternion::Angle(before, fan->transform()->localRotation()), 15.0f, 0.01f);
    spin->RotActive = false;
    before = fan->transform()->localRotation();
    engine.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(Quaternion::Angle(before, fan->transform()->localRotation()), 0.0f);
}

}  // namespace
