// Traffic cars and what stands in their way: the taxi however it stands, a
// customer (a body with no walker switched on), and going around what holds
// them up on a two-lane road, after the horn, once the lane beside is clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "TrafficTestKit.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficManager.h"

using namespace engine;
using namespace traffictest;

namespace {

constexpr float kTaxiHalfLength = 2.2f, kTaxiHalfWidth = 0.9f;  // the stock taxi's body, metres

class TrafficGiveWayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        engine.AddService(std::make_unique<PhysicsWorld>());
        manager = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
        manager->maxVehicles = 0;
        manager->maxHumans = 0;
    }
    // A taxi-sized body standing at `at`, turned `yaw` degrees from +Z, registered as the player.
    GameObject* Taxi(const Vector3& at, float yaw) {
        GameObject* taxi = GameObject::Create("Taxi");
        taxi->SetTag("Player");
        taxi->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        auto* box = taxi->AddComponent<BoxCollider>();
        box->SetCenter({0, 0.75f, 0});
        box->SetSize({2 * kTaxiHalfWidth, 1.5f, 2 * kTaxiHalfLength});
        taxi->AddComponent<Rigidbody>()->SetIsKinematic(true);
        manager->SetPlayer(taxi);
        return taxi;
    }
    // The car's outline and the taxi's (or another car's) overlap on the ground.
    static bool Overlaps(const TrafficVehicle* car, const GameObject* taxi) {
        return Overlaps(car->transform(), car->halfLength, taxi->transform(), kTaxiHalfLength,
                        kTaxiHalfWidth);
    }
    static bool Overlaps(const TrafficVehicle* car, const TrafficVehicle* other) {
        return Overlaps(car->transform(), car->halfLength, other->transform(), other->halfLength, 0.9f);
    }
    static bool Overlaps(const Transform* ta, float hla, const Transform* tb, float hlb, float hwb) {
        auto corners = [](const Transform* t, float hl, float hw) {
            std::vector<Vector3> c;
            for (float l : {-hl, hl})
                for (float w : {-hw, hw}) c.push_back(t->TransformPoint({w, 0, l}));
            return c;
        };
        const auto a = corners(ta, hla, 0.9f);
        const auto b = corners(tb, hlb, hwb);
        // Separating axes of two rectangles: the edge directions of each.
        for (const Transform* t : {ta, tb})
            for (Vector3 axis : {t->forward(), t->right()}) {
                axis.y = 0;
                axis = axis.normalized();
                auto span = [&](const std::vector<Vector3>& pts, float& lo, float& hi) {
                    lo = 1e9f, hi = -1e9f;
                    for (const Vector3& p : pts) {
                        float d = Vector3::Dot(p, axis);
                        lo = std::min(lo, d), hi = std::max(hi, d);
                    }
                };
                float a0, a1, b0, b1;
                span(a, a0, a1);
                span(b, b0, b1);
                if (a1 < b0 || b1 < a0) return false;
            }
        return true;
    }
    Engine engine;
    TrafficManager* manager = nullptr;
};

// A single lane along +Z (no lane beside it, so the car only waits); the taxi
// stands 30 m ahead.
struct Standing {
    const char* name;
    float offset;  // metres right of the lane centre
    float yaw;     // degrees from the lane's direction
    bool blocks;
};

class TaxiStandingTest : public TrafficGiveWayTest, public ::testing::WithParamInterface<Standing> {};

TEST_P(TaxiStandingTest, BrakesForTheTaxiWhicheverWayItStands) {
    const Standing c = GetParam();
    auto lane = StraightLane(0, 150);
    GameObject* taxi = Taxi({c.offset, 0, 30}, c.yaw);
    TrafficVehicle* car = MakeCar(lane[0]);
    bool touched = false;
    for (int i = 0; i < 60 * 10; ++i) {
        engine.Frame(1.0 / 60);
        touched = touched || Overlaps(car, taxi);
    }
    EXPECT_FALSE(touched) << c.name;
    if (c.blocks) {
        EXPECT_FLOAT_EQ(car->speed(), 0.0f) << c.name;
        EXPECT_LT(car->transform()->position().z, 30.0f) << c.name;
        EXPECT_GE(car->hornsSounded(), 1) << c.name;  // held up: it sounds its horn
    } else {
        EXPECT_GT(car->transform()->position().z, 60.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxiStandingTest,
                         ::testing::Values(Standing{"AlongTheLane", 0.0f, 0.0f, true},
                                           Standing{"FacingTheTraffic", 0.5f, 180.0f, true},
                                           Standing{"AcrossWithItsNoseInTheLane", -3.2f, 90.0f, true},
                                           Standing{"AtAnAngleFromTheKerb", 2.6f, 35.0f, true},
                                           Standing{"InTheLaneBeside", 5.0f, 180.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A customer is a kinematic body whose walking is switched off: no walker, but in the way all the same.
TEST_F(TrafficGiveWayTest, BrakesForACustomerStandingInTheLane) {
    auto lane = StraightLane(0, 150);
    GameObject* customer = GameObject::Create("Customer");
    customer->SetTag("Customer");
    customer->transform()->SetPosition({0.6f, 0, 30});
    auto* shape = customer->AddComponent<CapsuleCollider>();
    shape->SetCenter({0, 0.85f, 0});
    shape->SetRadius(0.3f);
    shape->SetHeight(1.7f);
    customer->AddComponent<Rigidbody>()->SetIsKinematic(true);
    TrafficVehicle* car = MakeCar(lane[0]);
    engine.RunFor(10.0);
    EXPECT_FLOAT_EQ(car->speed(), 0.0f);
    EXPECT_LT(car->transform()->position().z + car->halfLength, 30.0f - 0.3f);
}

// A two-lane road: lane A along +Z at x = 0 and lane B back along -Z at x = 5,
// to A's right (traffic keeps left). The taxi stands in lane A.
struct Road {
    std::vector<Node*> a = StraightLane(0, 200, 0.0f);
    std::vector<Node*> b = MakeLane({{5, 0, 200}, {5, 0, 150}, {5, 0, 100}, {5, 0, 50}, {5, 0, 0}});
};

TEST_F(TrafficGiveWayTest, HeldUpItHonksThenGoesAroundAndBackIntoItsLane) {
    Road road;
    GameObject* taxi = Taxi({0.3f, 0, 40}, 10.0f);
    TrafficVehicle* car = MakeCar(road.a[0]);
    bool touched = false;
    float widest = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        engine.Frame(1.0 / 60);
        touched = touched || Overlaps(car, taxi);
        widest = std::max(widest, car->laneShift());
    }
    EXPECT_FALSE(touched);
    EXPECT_GE(car->hornsSounded(), 1);
    EXPECT_NEAR(widest, 5.0f, 0.01f);                  // out into lane B
    EXPECT_GT(car->transform()->position().z, 80.0f);  // past the taxi
    EXPECT_FLOAT_EQ(car->laneShift(), 0.0f);           // back in lane A
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 1e-3f);
}

// Oncoming traffic in lane B: the held-up car waits for it to pass, then goes.
TEST_F(TrafficGiveWayTest, GoesAroundOnlyOnceTheOncomingLaneIsClear) {
    Road road;
    GameObject* taxi = Taxi({0, 0, 40}, 0.0f);
    TrafficVehicle* car = MakeCar(road.a[0]);
    engine.RunFor(4.0);                                   // queued behind the taxi, almost ready to go around
    TrafficVehicle* oncoming = MakeCar(road.b[2], 8.0f);  // 65 m ahead, coming at 8 m/s
    float oncomingZWhenOut = -1;
    bool touched = false, met = false;
    for (int i = 0; i < 60 * 40; ++i) {
        engine.Frame(1.0 / 60);
        touched = touched || Overlaps(car, taxi);
        if (oncomingZWhenOut < 0 && car->laneShift() > 0.1f)
            oncomingZWhenOut = oncoming->transform()->position().z;
        met = met || Overlaps(car, oncoming);
    }
    EXPECT_FALSE(touched);
    EXPECT_FALSE(met);
    EXPECT_LT(oncomingZWhenOut, 30.0f);  // it pulled out only once the oncoming car had gone by
    EXPECT_GT(car->transform()->position().z, 80.0f);
}

}  // namespace
