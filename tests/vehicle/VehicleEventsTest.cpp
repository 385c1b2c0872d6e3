#include "VehicleFixture.h"
#include "content/testtrack/TestTrack.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Collision.h"

using namespace vehicletest;

namespace {

// Counts what reaches the car's root object.
class CarLog : public Component {
public:
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    Collision last;
    float speedBefore = 0;  // the car's speed in the step before the last collision
    float speedNow = 0;
    void OnTriggerEnter(Collider* c) override { enters += c->CompareTag("TestTrigger"); }
    void OnTriggerStay(Collider* c) override { stays += c->CompareTag("TestTrigger"); }
    void OnTriggerExit(Collider* c) override { exits += c->CompareTag("TestTrigger"); }
    void FixedUpdate() override { speedNow = GetComponent<VehicleController>()->speed(); }
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        last = c;
        speedBefore = speedNow;
    }
};

// The TestTrack scene with a log on its car.
struct Track {
    Engine engine;
    Scene* scene;
    VehicleController* car;
    CarLog* log;
    Track() {
        engine.AddService(std::make_unique<PhysicsWorld>());
        engine.scenes().Register("TestTrack", 0, BuildTestTrack);
        scene = engine.scenes().LoadSceneNow("TestTrack");
        car = GameObject::Find("Player Car")->GetComponent<VehicleController>();
        log = car->gameObject()->AddComponent<CarLog>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
};

}  // namespace

TEST(VehicleEvents, StandingInTheTriggerForOneSecondGivesFiftyStays) {
    Track t;
    t.car->transform()->SetPosition({0, 0, TestTrackLayout::triggerZ});
    t.engine.RunFor(1.0);  // 60 frames of 1/60 s
    EXPECT_EQ(t.log->enters, 1);
    EXPECT_EQ(t.log->stays, 50);
    EXPECT_EQ(t.log->exits, 0);
    // Driving out: one exit, and the stays stop.
    t.car->ThrottleInput(1);
    t.Steps(200);
    EXPECT_EQ(t.log->exits, 1);
    EXPECT_EQ(t.log->enters, 1);
    const int stays = t.log->stays;
    t.Steps(10);
    EXPECT_EQ(t.log->stays, stays);
}

TEST(VehicleEvents, NoExitWhenTheCarIsDeactivatedOrDestroyedInside) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Track t;
        t.car->transform()->SetPosition({0, 0, TestTrackLayout::triggerZ});
        // Watch from the trigger's side, which outlives the car.
        GameObject* zone = GameObject::Find("Trigger Zone");
        struct ZoneLog : Component {
            int enters = 0, exits = 0;
            void OnTriggerEnter(Collider*) override { ++enters; }
            void OnTriggerExit(Collider*) override { ++exits; }
        };
        auto* zoneLog = zone->AddComponent<ZoneLog>();
        t.Steps(10);
        if (destroy)
            Destroy(t.car->gameObject());
        else
            t.car->gameObject()->SetActive(false);
        t.Steps(20);
        EXPECT_EQ(zoneLog->enters, 1);
        EXPECT_EQ(zoneLog->exits, 0);
    }
}

TEST(VehicleEvents, HittingTheWallReportsItsTagAndTheImpactSpeed) {
    Track t;
    // Start 20 m before the wall and hold about 6 m/s.
    t.car->transform()->SetPosition({0, 0, TestTrackLayout::wallZ - 25});
    t.Steps(10);
    for (int i = 0; i < 400 && t.log->collisions == 0; ++i) {
        t.car->ThrottleInput(t.car->speed() < 6 ? 0.6f : 0.0f);
        t.Steps(1);
    }
    ASSERT_EQ(t.log->collisions, 1);
    EXPECT_TRUE(t.log->last.gameObject->CompareTag("Wall"));
    EXPECT_EQ(t.log->last.rigidbody, nullptr);
    EXPECT_NEAR(t.log->speedBefore, 6.0f, 0.3f);
    EXPECT_NEAR(t.log->last.impactSpeed, t.log->speedBefore, 0.05f * t.log->speedBefore);
    EXPECT_LT(t.car->speed(), 3.0f);  // while the solver has already stopped the car
    t.Steps(50);
    EXPECT_EQ(t.log->collisions, 1);  // pressed against the wall: still one
}
