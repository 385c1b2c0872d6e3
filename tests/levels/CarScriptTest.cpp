/*
 * Drives the car's trigger and collision handlers directly with tagged volumes and checks what the
 * level makes of them: fall planes, obstacles, coins and the finish spot. Play starts a level, the
 * handlers are then called by hand, and Run lets time pass for what happens later, such as a plane
 * returning or an offer running out. Results are read from the panels and texts of the game
 * manager, from counts of logged events and from the stored coins, so a handler is judged by its
 * effects on the level.
 */
#include "StuntLevelFixture.h"
#include "engine/core/Find.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/levels/CarScript.h"

using engine::GameObject;

namespace {

// A course volume with the given tag, away from the car: the test sends the car into it.
engine::Collider* Volume(const std::string& tag, bool trigger = true) {
    GameObject* go = GameObject::Create(tag + "Volume");
    go->SetTag(tag);
    go->transform()->SetPosition({500, 0, 500});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({10, 1, 10});
    box->SetIsTrigger(trigger);
    return box;
}

}  // namespace

class CarScriptTest : public StuntLevelFixture {
protected:
    CarScript& Car() {
        CarScript* car = engine::FindObjectOfType<CarScript>();
        EXPECT_NE(car, nullptr);
        return *car;
    }
    // What the player sees after a fall.
    enum class After { ChancePanel, VideoOffer, Failed, Nothing };
    // Reads the outcome of one fall from its traces. A new fail event is looked for first, as a
    // count against the one taken before the fall, and then the video panel ahead of the chance
    // panel. ResetVideoPanel is not hidden here, so a case that goes on after an offer has to
    // accept it first.
    After Fall(CarScript& car, GameManagerScript& g, engine::Collider* plane) {
        const int failsBefore = LogCount("LevelFail_StuntMode_1");
        // The panel may still be up from the previous fall; hidden first, it can be shown
        // afterwards only by this one.
        engine::SetActiveIfAlive(g.chancePanel, false);
        // An earlier fall may have hidden the plane, and it has to be active again to stand for a
        // new fall.
        plane->gameObject()->SetActive(true);
        car.OnTriggerEnter(plane);
        if (LogCount("LevelFail_StuntMode_1") > failsBefore) return After::Failed;
        if (Shown(g.ResetVideoPanel)) return After::VideoOffer;
        if (Shown(g.chancePanel)) return After::ChancePanel;
        return After::Nothing;
    }
};

TEST_F(CarScriptTest, FallPlanesGiveFiveChancesThenTheVideoOfferThenOneLastFall) {
    struct Case {
        const char* name;
        bool revive;            // the player watches the video when it is offered
        bool resetVideoStatus;  // the scene arms the video before the first fall
        std::vector<After> falls;
    };
    using A = After;
    // Five chances come before an offer. Arming the video puts an offer in front without using up
    // a chance, so the third case runs 1 offer + 5 chances + 1 offer = 7 falls.
    const Case cases[] = {
        {"five chances then the offer, no revive",
         false,
         false,
         {A::ChancePanel, A::ChancePanel, A::ChancePanel, A::ChancePanel, A::ChancePanel, A::VideoOffer}},
        {"revived, the next fall fails, later planes are ignored",
         true,
         false,
         {A::ChancePanel, A::ChancePanel, A::ChancePanel, A::ChancePanel, A::ChancePanel, A::VideoOffer,
          A::Failed, A::Nothing}},
        {"armed at once, then the chances count",
         true,
         true,
         {A::VideoOffer, A::ChancePanel, A::ChancePanel, A::ChancePanel, A::ChancePanel, A::ChancePanel,
          A::VideoOffer}},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        GameManagerScript& g = Play(0, 1);
        CarScript& car = Car();
        engine::Collider* plane = Volume("Finish");
        if (c.resetVideoStatus) car.ResetVideoStatus();
        for (size_t i = 0; i < c.falls.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "fall " << i + 1);
            EXPECT_EQ(Fall(car, g, plane), c.falls[i]);
            // The first of the five chances is used up by this fall, which leaves 4. The armed
            // case is left out because its first fall brings the offer instead.
            if (i == 0 && !c.resetVideoStatus) EXPECT_EQ(g.chanceText->text(), "4 chances left");
            if (c.falls[i] == A::VideoOffer && c.revive) g.ResetVehicleOnVideoWatched();
            Run(1.1);  // the plane shows again after a chance
        }
        EXPECT_EQ(g.FinishPlane.get(), plane->gameObject());
        // Written with the fifth chance and left standing by the falls after it.
        if (!c.resetVideoStatus) EXPECT_EQ(g.chanceText->text(), "The next fall needs a video to carry on");
        if (!c.revive) {
            // The loop already ran 1.1 s after the offer, so it has stood unanswered for about 7.1
            // s here.
            Run(6.0);
            EXPECT_TRUE(GameManagerScript::GameComplete) << "the offer ran out";
        }
    });
}

TEST_F(CarScriptTest, ObstaclesFailOnceByCollisionAndEveryTimeByTrigger) {
    GameManagerScript& g = Play(0, 1);
    CarScript& car = Car();
    engine::Collider* wall = Volume("hurdle", false);
    // Filled in by hand in place of a physics contact, with the collider and its object.
    engine::Collision hit;
    hit.collider = wall;
    hit.gameObject = wall->gameObject();
    car.OnCollisionEnter(hit);
    // A second hit on the wall must add nothing, since a car can touch an obstacle repeatedly in
    // one crash.
    car.OnCollisionEnter(hit);
    EXPECT_EQ(LogCount("LevelFailed"), 1);
    EXPECT_EQ(LogCount("LevelFail_StuntMode_1"), 1);
    EXPECT_FALSE(Shown(g.Controls));
    EXPECT_EQ(g.failCause, LevelFailCause::Obstacle);
    auto* body = car.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic()) << "the car stops dead";
    engine::Collider* cones = Volume("hurdle");
    car.OnTriggerEnter(cones);
    car.OnTriggerEnter(cones);
    EXPECT_EQ(LogCount("LevelFailed Trigger"), 2);
    // One from the collisions, where the repeat was ignored, plus two from the triggers, where it
    // was not.
    EXPECT_EQ(LogCount("LevelFail_StuntMode_1"), 3);
}

TEST_F(CarScriptTest, CoinsCountAndTheFinishSpotCompletesOnce) {
    // Starts the stored total at zero, so that the sum checked at the end comes from this level
    // alone.
    ProfileKeys::Coins.Set(0);
    GameManagerScript& g = Play(0, 1);
    CarScript& car = Car();
    engine::Collider* coin = Volume("coin");
    car.OnTriggerEnter(coin);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(g.coinsPickText->text(), "10");
    EXPECT_TRUE(car.CoinsParticles) << "the pick-up effect plays where the coin was";
    engine::Collider* spot = Volume("FinishPoint");
    // A child of the spot, because reaching the finish is expected to hide what hangs below it.
    GameObject* marker = GameObject::Create("Marker", spot->gameObject());
    car.OnTriggerEnter(spot);
    car.OnTriggerEnter(spot);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(Shown(g.Fireworks));
    // The particle systems need some time to emit before their particles can be counted.
    Run(0.5);
    int sparks = 0;
    for (auto* ps : g.Fireworks->GetComponentsInChildren<engine::ParticleSystem>())
        sparks += ps->particleCount();
    EXPECT_GT(sparks, 0) << "the fireworks go off";
    EXPECT_EQ(LogCount("LevelComplete_StuntMode_1"), 1);
    // 10 from the coin and 2000 added by the finish; a second completion would show up here as a
    // larger sum.
    EXPECT_EQ(ProfileKeys::Coins.Get(), 2010);
    // Together with the 0.5 s above, 2.6 s have passed since the coin was taken.
    Run(2.1);
    EXPECT_FALSE(car.CoinsParticles) << "the effect is gone after 2 s";
}
