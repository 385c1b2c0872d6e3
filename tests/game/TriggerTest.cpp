// The taxi's trigger handler on a bare test ground: the stop gauge, pick-up and
// drop-off, the fare meter, red lights and hurdles, crashes and speeding.
#include "GameFixture.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/CustomerData.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

using engine::GameObject;
using engine::Prefs;
using engine::Vector3;

namespace {

// Holds a body at a fixed velocity before every physics step (or launches it once).
class Roller : public engine::Component {
public:
    // Applied in FixedUpdate, so a test can change it between steps and the next step uses the new
    // value.
    Vector3 velocity;
    // True rewrites the velocity before each step, so contact or damping slows the body for one
    // step at most. False launches it once and leaves the rest to the physics.
    bool keep = true;
    void FixedUpdate() override {
        if (!keep && launched_) return;
        if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetVelocity(velocity);
        launched_ = true;
    }

private:
    // Set by the first FixedUpdate. With keep false, later calls return early, so the velocity
    // left by an impact is not overwritten.
    bool launched_ = false;
};

// The sphere is a trigger, so a taxi can drive through it or stand inside it without being pushed
// out.
GameObject* Volume(const std::string& tag, const Vector3& at, float radius) {
    GameObject* go = GameObject::Create(tag + "Volume");
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    auto* s = go->AddComponent<engine::SphereCollider>();
    s->SetRadius(radius);
    s->SetIsTrigger(true);
    return go;
}

}  // namespace

// Each test builds its scene by hand from a controller, a taxi and tagged volumes, steps the time
// and then reads static fields, Prefs and the gauge. Controller() has to run before Gauge(), which
// reads through the parkingImg pointer assigned there.
class TriggerHandler : public GameFixture {
protected:
    static constexpr double kStep = 0.02;  // one frame per physics step
    bool RegistersGameScenes() const override { return false; }

    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        Prefs::SetInt("First23", 1);
        // These are static and outlive the objects of one test, so without the reset a customer or
        // rule set from an earlier test would carry over into the next.
        PlayerTriggerHandler::pickCustomer = false;
        GamePlayScript::clientRequirement = nullptr;
        GamePlayScript::_currentCustomer = nullptr;
    }

    // The controller with its stop gauge; `mode` as stored in the profile.
    GamePlayScript* Controller(int mode = 0) {
        // Stored before the GamePlayScript is added, so the mode is already in the profile
        // whenever the script first reads it.
        Prefs::SetInt("Mode", mode);
        GameObject* c = GameObject::Create("GamePlayController");
        c->AddComponent<TimerScript>();
        GameObject* gauge = GameObject::Create("StopGauge");
        auto* image = gauge->AddComponent<engine::Image>();
        image->SetFillAmount(0.0f);
        // The gauge starts empty and hidden, so a test that later finds it active knows that the
        // trigger handling has shown it.
        gauge->SetActive(false);
        auto* g = c->AddComponent<GamePlayScript>();
        g->parkingImg = image;
        return g;
    }

    // A bare taxi body: no wheels, no gravity, moved by a Roller.
    PlayerTriggerHandler* BareTaxi(const Vector3& at) {
        GameObject* taxi = GameObject::Create("Taxi");
        taxi->SetTag("Player");
        taxi->transform()->SetPosition(at);
        auto* rb = taxi->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        taxi->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4.2f});
        taxi->AddComponent<Roller>();
        // Assigned before the handler is added, so the selected taxi is already this one when the
        // handler starts.
        SpawnHandler::Selected_Taxi = taxi;
        return taxi->AddComponent<PlayerTriggerHandler>();
    }

    // A waiting customer whose pick-up volume reaches `radius` around it.
    GameObject* Customer(const Vector3& at, float radius) {
        GameObject* who = GameObject::Create("Customer");
        who->transform()->SetPosition(at);
        who->AddComponent<CustomerData>();
        // The volume is a child of the customer. The pick-up test expects the parent, not the
        // volume, to become _currentCustomer, so the two must stay linked.
        GameObject* check = Volume("Customer", at, radius);
        check->transform()->SetParent(who->transform(), true);
        return who;
    }

    // Each frame lasts exactly one physics step, so n frames take n * 0.02 s and 50 of them make a
    // second.
    void Steps(int n) { game->RunFrames(n, kStep); }
    float Gauge(GamePlayScript* g) { return g->parkingImg->fillAmount(); }
};

// A standing taxi gains 0.05 of the gauge per step: 19 steps give 0.95 and the 20th fills it. The
// pick-up then happens in that same step, and the gauge goes back to 0.
TEST_F(TriggerHandler, PickUpNeedsTwentyStandingStepsAndNeverHappensWhileRolling) {
    struct Case {
        float speed;
        bool picked;
    };
    const Case cases[] = {Case{0.0f, true}, Case{3.0f, false}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.speed);
        GamePlayScript* g = Controller();
        PlayerTriggerHandler* taxi = BareTaxi({0, 1, 0});
        taxi->GetComponent<Roller>()->velocity = {0, 0, c.speed};
        GameObject* who = Customer({2, 1, 0}, 40.0f);
        Steps(19);
        EXPECT_FALSE(PlayerTriggerHandler::pickCustomer);
        EXPECT_TRUE(g->parkingImg->gameObject()->activeSelf()) << "the gauge shows on entering the volume";
        if (c.speed == 0) {
            EXPECT_NEAR(Gauge(g), 0.95f, 1e-4f);
        }
        Steps(1);
        EXPECT_EQ(PlayerTriggerHandler::pickCustomer, c.picked);
        if (c.picked) {
            EXPECT_EQ(GamePlayScript::_currentCustomer.get(), who);
            EXPECT_TRUE(taxi->GetComponent<engine::Rigidbody>()->isKinematic())
                << "the taxi waits for the customer";
            EXPECT_TRUE(who->GetComponent<CustomerData>()->move);
            EXPECT_FLOAT_EQ(Gauge(g), 0.0f);
        } else {
            // After 170 steps at 3 m/s the taxi has moved 10.2 m, still well inside the 40 m
            // volume. The empty gauge therefore comes from the speed and not from leaving.
            Steps(150);
            EXPECT_FALSE(PlayerTriggerHandler::pickCustomer) << "a rolling taxi never fills the gauge";
            EXPECT_FLOAT_EQ(Gauge(g), 0.0f);
        }
    });
}

TEST_F(TriggerHandler, AnotherCustomersVolumeFillsTheGaugeButPicksNobodyWhileOneIsAboard) {
    GamePlayScript* g = Controller();
    BareTaxi({0, 1, 0});
    // The flag goes up after a first frame, so nothing that the objects do while starting up can
    // overwrite it.
    Steps(1);
    PlayerTriggerHandler::pickCustomer = true;  // a customer is already aboard
    Customer({2, 1, 0}, 40.0f);
    // Twice the 20 steps that a pick-up takes, so a second customer would have been taken by now
    // if the flag did not prevent it.
    Steps(40);
    EXPECT_GE(Gauge(g), 1.0f - 1e-4f) << "the gauge stays full";
    EXPECT_EQ(GamePlayScript::_currentCustomer.get(), nullptr);
}

// The drop-off gauge gains 0.01 per step, a fifth of the pick-up rate, so it takes 100 steps or 2
// s. The count starts again from 0 after leaving, which is why 99 steps after the return are not
// enough although 50 were gathered before.
TEST_F(TriggerHandler, DropOffAfterOneHundredStepsInTheReachPointAndLeavingEarlyResets) {
    GamePlayScript* g = Controller();
    PlayerTriggerHandler* taxi = BareTaxi({0, 1, 0});
    Steps(1);
    PlayerTriggerHandler::pickCustomer = true;
    // A Ref reads as false once its object is destroyed. A raw pointer would stay non-null and
    // could not show that the reach point is gone.
    engine::Ref<GameObject> reach = Volume("ReachPoint", {0, 1, 0}, 6.0f);

    // Crawling through: the gauge fills whatever the speed, and resets on leaving.
    taxi->GetComponent<Roller>()->velocity = {0, 0, 0.15f};
    Steps(50);
    EXPECT_NEAR(Gauge(g), 0.5f, 0.02f);
    taxi->GetComponent<Roller>()->velocity = {0, 0, 0};
    // At z = 30 the taxi is far outside the 6 m sphere. The two steps that follow give the physics
    // time to report the exit.
    taxi->transform()->SetPosition({0, 1, 30});
    Steps(2);
    EXPECT_FLOAT_EQ(Gauge(g), 0.0f);
    EXPECT_FALSE(g->parkingImg->gameObject()->activeSelf());

    taxi->transform()->SetPosition({0, 1, 0});
    Steps(99);
    EXPECT_TRUE(PlayerTriggerHandler::pickCustomer);
    EXPECT_TRUE(reach);
    Steps(1);
    EXPECT_FALSE(PlayerTriggerHandler::pickCustomer);
    EXPECT_TRUE(engine::Debug::Contains("Called Stay Reach Point"));
    EXPECT_TRUE(taxi->GetComponent<engine::Rigidbody>()->isKinematic());
    Steps(2);
    EXPECT_FALSE(reach) << "the reach point is destroyed";
    Steps(120);  // 2 s later the taxi is released and the ride-complete sequence starts
    EXPECT_FALSE(taxi->GetComponent<engine::Rigidbody>()->isKinematic());
    Steps(160);
    // The text has to match the logged message letter for letter, spelling included.
    EXPECT_TRUE(engine::Debug::Contains("ExitCarDonme"));
}

// The meter starts at the straight-line distance and falls short of it at the end: 500 m pays 225,
// 1000 m pays 950 and 55 m pays nothing.
TEST_F(TriggerHandler, FareFollowsTheStraightLineThresholdsOnly) {
    struct Case {
        float distance;
        bool detour;  // drive away and come back half way
        int fare;
    };
    const Case cases[] = {Case{500, false, 225}, Case{1000, false, 950}, Case{55, false, 0},
                          Case{500, true, 225}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.distance);
        Controller();
        PlayerTriggerHandler* taxi = BareTaxi({0, 1, 0});
        // A kinematic body is not moved by forces, so the positions set in the loop below are the
        // only motion.
        taxi->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        GameObject* target = GameObject::Create("Destination");
        target->transform()->SetPosition({0, 1, c.distance});
        SpawnHandler::TargetTrans = target->transform();
        Steps(1);
        // The meter start of a seated customer.
        PlayerTriggerHandler::pickCustomer = true;
        taxi->isAddFair = true;
        const int d = static_cast<int>(c.distance);
        GamePlayScript::DistanceFromFinalPoint = GamePlayScript::TotalDistanceFromFinalPoint =
            GamePlayScript::TotalFair = d;
        // A steady drive, 0.4 m a frame, optionally out and back half way first.
        std::vector<float> legs = {c.distance};
        // The detour drives 250 m out, 350 m back to -100 and 600 m to the goal, 1200 m in all,
        // yet must pay the same 225 as the direct 500 m.
        if (c.detour) legs = {c.distance * 0.5f, -100.0f, c.distance};
        float z = 0;
        for (float goal : legs) {
            // The tolerance is half of the 0.4 m stride, so the loop ends near the goal instead of
            // hopping back and forth across it.
            while (std::abs(goal - z) > 0.2f) {
                z += goal > z ? 0.4f : -0.4f;
                taxi->transform()->SetPosition({0, 1, z});
                Steps(1);
            }
        }
        Steps(4);
        EXPECT_EQ(GamePlayScript::TotalFair, c.fare);
        EXPECT_EQ(taxi->tempFair, c.fare);
    });
}

// The light takes 50 points, so 60 becomes 10, while 40 is too little and stays as it is. The
// cool-down starts in both cases, so it does not depend on whether points were taken.
TEST_F(TriggerHandler, RedLightCostsExperienceAndCoolsDownTheHurdle) {
    struct Case {
        int xp;
        int xpAfter;
    };
    const Case cases[] = {Case{40, 40}, Case{60, 10}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.xp);
        Prefs::SetInt("Total_XP", c.xp);
        GamePlayScript* g = Controller();
        PlayerTriggerHandler* taxi = BareTaxi({0, 1, 0});
        Volume("Traffic", {0, 1, 0}, 3.0f);
        Volume("Hurdles", {0, 1, 40}, 3.0f);
        Steps(2);
        EXPECT_TRUE(taxi->once) << "the red light starts the cool-down";
        EXPECT_EQ(Prefs::GetInt("Total_XP"), c.xpAfter);
        // The volumes are 40 m apart with a radius of 3 m, so the taxi is never in both at once
        // and meets the hurdle strictly after the light.
        taxi->transform()->SetPosition({0, 1, 40});
        Steps(3);
        game->RunFor(2.0, kStep);
        EXPECT_FALSE(g->failedShown()) << "a hurdle within 15 s of a red light does not fail the run";
    });
}

// Without a red light before it, a hurdle fails the run.
TEST_F(TriggerHandler, AHurdleWithoutARedLightBeforeItFailsTheRun) {
    GamePlayScript* g = Controller();
    BareTaxi({0, 1, 0});
    Volume("Hurdles", {0, 1, 0}, 3.0f);
    Steps(3);
    EXPECT_TRUE(g->failedShown());
}

// A crash costs 10 coins. The impact at 8 m/s backwards is as hard as the one forwards but costs
// nothing, so the direction counts as well as the speed.
TEST_F(TriggerHandler, OnlyForwardImpactsAboveFiveMetresASecondAreCrashes) {
    struct Case {
        float speed;  // signed, along the taxi's forward axis
        int coinsAfter;
    };
    const Case cases[] = {Case{8.0f, 90}, Case{-8.0f, 100}, Case{3.0f, 100}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.speed);
        Prefs::SetInt("Coins", 100);
        Controller(1);  // crashes count in career mode
        GameObject* taxi =
            engine::Instantiate(content::TaxiTemplates::Get(0), {0, 3, 0}, engine::Quaternion::identity());
        SpawnHandler::Selected_Taxi = taxi;
        auto* rb = taxi->GetComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        auto* roll = taxi->AddComponent<Roller>();
        roll->velocity = {0, 0, c.speed};
        // One launch only. A velocity renewed on each step would keep driving the taxi into the
        // car after the first contact.
        roll->keep = false;
        GameObject* car = GameObject::Create("ParkedCar");
        car->SetTag("Vehicle");
        // The car stands on the side the taxi moves towards. Its near face is 7 m from the start,
        // and 2.5 s at 3 m/s makes 7.5 m, so the slow case has time to touch too.
        car->transform()->SetPosition({0, 3, c.speed > 0 ? 8.0f : -8.0f});
        car->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        game->RunFor(2.5, kStep);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsAfter);
    });
}

// A fine is 20 coins. The first falls within the first second; at 2.5 s the cool-down still holds,
// and by 3.5 s it has run out and the second fine brings 80 down to 60.
TEST_F(TriggerHandler, SpeedingCostsAtMostOnceEveryThreeSeconds) {
    Prefs::SetInt("Coins", 100);
    Controller();
    GameObject* taxi =
        engine::Instantiate(content::TaxiTemplates::Get(0), {0, 50, 0}, engine::Quaternion::identity());
    SpawnHandler::Selected_Taxi = taxi;
    taxi->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    // The city's taxis top out well below the limit; this one is tuned past it.
    taxi->GetComponent<engine::VehicleController>()->settings.topSpeed = 120.0f;
    taxi->AddComponent<Roller>()->velocity = {0, 0, 75.0f};
    GameObject* who = GameObject::Create("Rider");
    auto* rules = who->AddComponent<ClientRequirement>();
    rules->overspeed = true;
    // The rider is not picked up here, so the rule set is put in place by hand.
    GamePlayScript::clientRequirement = rules;
    game->RunFor(1.0, kStep);
    EXPECT_EQ(Prefs::GetInt("Coins"), 80);
    game->RunFor(1.5, kStep);
    EXPECT_EQ(Prefs::GetInt("Coins"), 80) << "cooling down";
    game->RunFor(1.0, kStep);
    EXPECT_EQ(Prefs::GetInt("Coins"), 60);
}
