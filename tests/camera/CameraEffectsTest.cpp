// The camera and cut-scene effects of the level scene: the ramp's slow motion,
// the obstacle blink, the camera shake, the cut-scene camera, the fade from
// black, the delayed switches and the rotation follower.
#include <algorithm>
#include <cmath>

#include "content/templates/TaxiTemplates.h"
#include "engine/input/InputService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdk/TimelineDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/camera/AnimCamContoller.h"
#include "game/camera/Blackout.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraNoise.h"
#include "game/camera/OnBlink.h"
#include "game/camera/SetBehaviourState.h"
#include "game/camera/SetBehavioursState.h"
#include "game/camera/SlomoCamScript.h"
#include "game/camera/SyncRotation.h"
#include "tests/game/GameFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Builds small scenes by hand, steps them by frames or seconds, and reads the result back from
// public fields and statics. The fixture supplies input and physics and clears the shared shake
// state before each test; since the time scale is global as well, it goes back to 1 afterwards.
// CarAndCamera gives the ramp and cut-scene tests a car that stays where it is put and a follow
// camera wired to it. CutScene builds on this with a switched-off cut scene whose callbacks write
// to a log, so that order and repeats can be compared.
class CameraEffects : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        // The shake offsets, targets and timer are static members, so they outlive the camera
        // objects and would carry one test's shake into the next.
        CameraNoise::ResetShared();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }
    // The level car held by the test at `at`, and the level camera following it.
    CameraFollow* CarAndCamera(const Vector3& at) {
        car = engine::Instantiate(content::TaxiTemplates::Get(0));
        // Kinematic, so gravity and contacts leave the car alone and a crossing happens exactly
        // when a test sets the position.
        car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        car->transform()->SetPosition(at);
        GameObject* camObject = GameObject::Create("myMainCamera");
        auto* cam = camObject->AddComponent<CameraFollow>();
        cam->vehicleView = car->GetComponent<engine::VehicleViewConfig>();
        cam->resetButton = GameObject::Create("resetBtn")->AddComponent<engine::Button>();
        Frames(2);
        return cam;
    }
    GameObject* car = nullptr;
};

// The trigger box is 2 m deep around the origin, z from -1 to 1, so a car at z = -20 is well
// outside it and one at z = 0 is inside.
TEST_F(CameraEffects, ARampFiresOnceACrossingAndAgainTwoSecondsLater) {
    CameraFollow* cam = CarAndCamera({0, 0.5f, -20});
    GameObject* ramp = GameObject::Create("SlomoRamp");
    auto* box = ramp->AddComponent<engine::BoxCollider>();
    box->SetSize({8, 4, 2});
    box->SetIsTrigger(true);
    ramp->AddComponent<SlomoCamScript>();
    auto cross = [&] {  // the car through the ramp's volume and out again
        car->transform()->SetPosition({0, 0.5f, 0});
        Frames(3);
        // Scale and button are sampled while the car is still inside, before the frames that take
        // it out again.
        const float scale = engine::Time::timeScale();
        const bool locked = !cam->resetButton->interactable;
        car->transform()->SetPosition({0, 0.5f, -20});
        Frames(3);
        return std::pair{scale, locked};
    };
    struct Step {
        double gameSecondsBefore;  // waited before this crossing
        bool fires;
        int rotationangel;  // after the crossing
    };
    // The angle starts at 90 and changes sign with each firing: -90 after the first crossing,
    // still -90 after the refused one about 1 s later, then 90 once 1.0 + 1.2 s of waiting have
    // passed the two-second pause.
    const Step steps[] = {{0, true, -90}, {1.0, false, -90}, {1.2, true, 90}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.gameSecondsBefore);
        // Wait in game time: at 0.4 scale the frames pass slower.
        const double until = engine::Time::time() + s.gameSecondsBefore;
        while (engine::Time::time() < until) Frames(1);
        const auto [scale, locked] = cross();
        EXPECT_EQ(cam->Rotationangel, s.rotationangel);
        // A refused crossing is judged by the angle alone, because the slow motion of the first
        // one may still be running and would show 0.4 anyway.
        if (s.fires) {
            EXPECT_FLOAT_EQ(scale, SlomoCamScript::kSlowMotionScale);
            EXPECT_TRUE(locked) << "the reset button is out of reach during the swing";
        }
    }
    EXPECT_FALSE(ramp->activeSelf()) << "switched off after the crossing that fired";
    // Five real seconds cover about 1.3 s of game time at 0.4 (3.25 s of frames) and 1.75 s at
    // normal speed, roughly 3 s in all and so past the two-second pause.
    Run(5);
    EXPECT_TRUE(ramp->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(cam->resetButton->interactable);
}

TEST_F(CameraEffects, AnObstacleBlinksRedAndWhiteUntilTheBlinkerGoes) {
    auto* blinker = GameObject::Create("BlinkManager")->AddComponent<OnBlink>();
    EXPECT_EQ(OnBlink::Instance.get(), blinker);
    GameObject* obstacle = GameObject::Create("Barrier");
    // The renderer sits on a child, so the blink has to search below the object it is given.
    GameObject* part = GameObject::Create("Stripe", obstacle);
    part->AddComponent<engine::MeshFilter>()->mesh = engine::MeshBuilder::MakeBox({1, 1, 1});
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    // The starting colour is neither red nor white, so a blink that never began fails at every
    // step.
    renderer->sharedMaterial = std::make_shared<engine::Material>("Barrier", Color(0.9f, 0.6f, 0.1f, 1));
    Frames(1);
    const Color red(1, 0, 0, 1);
    OnBlink::BlinkIfPresent(obstacle);
    struct Step {
        double at;  // s after the call
        bool red;
    };
    // Red 0.25 s after the call, for 0.5 s, then white for 0.25 s, and again.
    const Step steps[] = {{0.3, true}, {0.7, true}, {0.8, false}, {0.95, false}, {1.05, true}, {1.6, false}};
    // The table holds times since the call while Run takes a duration, so each step runs the
    // difference: 0.3 s, then 0.4 s, then 0.1 s.
    double now = 0;
    for (const Step& s : steps) {
        Run(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(renderer->material()->GetColor("_Color") == red, s.red);
        if (!s.red) {
            EXPECT_EQ(renderer->material()->GetColor("_Color"), Color::white());
        }
    }
    // A target without a mesh renderer, and one destroyed while it blinks, are no fault.
    GameObject* bare = GameObject::Create("Cone without a look");
    blinker->Blink(bare);
    Run(1);
    engine::Destroy(bare);
    Run(1);
    // Removing the blinker must also clear the static Instance, which BlinkIfPresent relies on
    // below while the obstacle itself still exists.
    engine::Destroy(blinker->gameObject());
    Frames(1);
    EXPECT_FALSE(OnBlink::Instance);
    OnBlink::BlinkIfPresent(obstacle);  // a scene without a blinker
    Run(1);
}

TEST_F(CameraEffects, TheShakeGrowsWithItsMagnitude) {
    struct Case {
        float magnitude;
        float maxOffset, maxAngle;  // the farthest targets, m and degrees
    };
    // The limits do not shrink in proportion: half the magnitude takes a quarter off, from 0.4 to
    // 0.3 m and from 10 to 7.5 degrees.
    const Case cases[] = {{0, 0, 0}, {0.5f, 0.3f, 7.5f}, {1, 0.4f, 10}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.magnitude);
        CameraNoise::ResetShared();
        GameObject* rig = GameObject::Create("CameraRig");
        // As a child of an unmoved rig, the camera's local position is the shake offset and
        // nothing else.
        GameObject* camObject = GameObject::Create("Camera", rig);
        auto* noise = camObject->AddComponent<CameraNoise>();
        noise->steadyCamEffect = c.magnitude;
        float farthest = 0, widest = 0;
        int targets = 0;
        Vector3 last = CameraNoise::noiseTargetPosOffset;
        for (int i = 0; i < 600; ++i) {  // 10 s
            Frames(1);
            farthest = std::max(farthest, CameraNoise::noiseTargetPosOffset.magnitude());
            widest = std::max(widest, CameraNoise::noiseTargetRotOffset.magnitude());
            // A new target is recognised by its changed position, since the shake keeps no count
            // of them.
            if (!(CameraNoise::noiseTargetPosOffset == last)) ++targets;
            last = CameraNoise::noiseTargetPosOffset;
            EXPECT_LE(camObject->transform()->localPosition().magnitude(), c.maxOffset + 1e-4f);
        }
        // At zero magnitude no target may be picked and the camera must rest exactly at its
        // origin. The return leaves this case's lambda, not the whole test.
        if (c.magnitude == 0) {
            EXPECT_EQ(targets, 0);
            EXPECT_EQ(camObject->transform()->localPosition(), Vector3::zero());
            return;
        }
        EXPECT_LE(farthest, c.maxOffset + 1e-4f);
        // The lower bound shows that the range is really used: at full magnitude some target in
        // the 10 s must lie beyond 0.24 m.
        EXPECT_GT(farthest, 0.6f * c.maxOffset);
        EXPECT_LE(widest, c.maxAngle + 1e-3f);
        // 10 s / 0.3 s gives 33 whole intervals and 10 s / 0.2 s gives 50, with one more allowed
        // at the top.
        EXPECT_GE(targets, 33);  // a target every 0.2 to 0.3 s
        EXPECT_LE(targets, 51);
        // Held on one target, the offset eases onto it: stronger shakes ease faster
        // (smoothing 1 s at full magnitude, 2 s at half).
        const Vector3 goal = CameraNoise::noiseTargetPosOffset;
        const float gap = (CameraNoise::noisePosOffset - goal).magnitude();
        // A timer this long keeps the next target from being picked during the run, so the goal
        // stays put while the offset closes in.
        CameraNoise::noiseTimer = 100;
        // Both runs last two smoothing times, 2 x 1 s and 2 x 2 s, which lets one bound of a
        // quarter of the gap serve both magnitudes.
        Run(c.magnitude == 1 ? 2.0 : 4.0);
        EXPECT_LT((CameraNoise::noisePosOffset - goal).magnitude(), 0.25f * gap + 1e-3f);
    });
}

class CutScene : public CameraEffects {
protected:
    // A cut-scene object with a director playing a timeline of `seconds`, switched off.
    AnimCamContoller* Make(double seconds) {
        GameObject* scene = GameObject::Create("CutScene");
        // Kept inactive while it is assembled, so that the director, border and callbacks are in
        // place when a test's SetActive(true) starts the showing.
        scene->SetActive(false);
        auto* director = scene->AddComponent<engine::TimelineDirector>();
        director->playableAsset = std::make_shared<engine::Timeline>();
        director->playableAsset->fixedDuration = seconds;
        auto* anim = scene->AddComponent<AnimCamContoller>();
        anim->Director = director;
        anim->CutSceneBorder = GameObject::Create("CutSceneBorder");
        anim->CutSceneBorder->SetActive(false);
        anim->DisableAfterLifeTime = anim->FadeOutOnEnd = true;
        anim->OnAnimStart.push_back([this] { log.push_back("start"); });
        anim->BeforeDisablingAnimEvent.push_back([this] { log.push_back("before"); });
        anim->OnAnimComplete.push_back([this] { log.push_back("complete"); });
        return anim;
    }
    // Grows across showings, so a repeated or misplaced callback appears as an extra or misplaced
    // entry.
    std::vector<std::string> log;
};

TEST_F(CutScene, ATenSecondCutSceneCompletesAtEightAndGivesTheCameraBackAtEightAndAHalf) {
    CameraFollow* follow = CarAndCamera({0, 0.5f, 0});
    AnimCamContoller* anim = Make(10);
    anim->gameObject()->SetActive(true);
    // Both times are set during activation, before a frame has run: 1.5 s and 2 s short of the 10
    // s timeline.
    EXPECT_FLOAT_EQ(anim->AnimLifeTime, 8.5f);
    EXPECT_FLOAT_EQ(anim->FadeOutTriggerTime, 8.0f);
    EXPECT_EQ(anim->MainCamera.get(), follow->gameObject());
    EXPECT_FALSE(follow->gameObject()->activeSelf());
    EXPECT_TRUE(anim->CutSceneBorder->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // The runs straddle the two moments: 7.95 s is before the completion at 8.0, 8.05 s is after
    // it, and 8.55 s is past the switch-off at 8.5.
    Run(7.95);
    EXPECT_EQ(log.size(), 1u);
    Run(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "before", "complete"}));
    EXPECT_FALSE(follow->gameObject()->activeSelf());
    Run(0.5);
    EXPECT_FALSE(anim->gameObject()->activeSelf());
    EXPECT_TRUE(follow->gameObject()->activeSelf());
    EXPECT_FALSE(anim->CutSceneBorder->activeSelf());
    // Switching the object off can itself trigger the completion, so the automatic switch-off at
    // 8.5 s must notice that it already ran at 8.0.
    EXPECT_EQ(log.size(), 3u) << "the completion ran once";
}

TEST_F(CutScene, SwitchedOffEarlyItStillCompletesOnceAndWorksWithoutALevelCamera) {
    struct Case {
        bool levelCamera;
    };
    ForEachFresh(std::vector<Case>{{true}, {false}}, [&](const Case& c) {
        SCOPED_TRACE(c.levelCamera);
        // The log belongs to the fixture rather than the scene, so entries of the previous case
        // have to be removed here.
        log.clear();
        CameraFollow* follow = c.levelCamera ? CarAndCamera({0, 0.5f, 0}) : nullptr;
        AnimCamContoller* anim = Make(10);
        anim->gameObject()->SetActive(true);
        EXPECT_EQ(anim->MainCamera.get(), follow ? follow->gameObject() : nullptr);
        Run(3);
        // At 3 s the completion is still 5 s away, so it has to run within this call; the log is
        // checked without another frame.
        anim->gameObject()->SetActive(false);
        EXPECT_EQ(log, (std::vector<std::string>{"start", "before", "complete"}));
        if (follow) {
            EXPECT_TRUE(follow->gameObject()->activeSelf());
        }
        EXPECT_FALSE(anim->CutSceneBorder->activeSelf());
        Run(10);  // the timers of the showing cut short find it complete
        EXPECT_EQ(log.size(), 3u);
        // Shown again, it starts over.
        anim->gameObject()->SetActive(true);
        Run(9);
        EXPECT_EQ(log,
                  (std::vector<std::string>{"start", "before", "complete", "start", "before", "complete"}));
        EXPECT_FALSE(anim->gameObject()->activeSelf());
    });
}

TEST_F(CameraEffects, TheBlackoutFadesFromBlackEachTimeItShows) {
    GameObject* canvas = engine::UiFactory::CreateCanvas("Cover")->gameObject();
    engine::Image* image =
        engine::UiFactory::Panel(canvas, engine::UiRect::Fill(), Color::black(), "Blackout");
    image->gameObject()->SetActive(false);
    image->gameObject()->AddComponent<Blackout>();
    // The second pass shows that alpha and the image's enabled flag, left at 0 and false by the
    // first, are restored on activation.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        image->gameObject()->SetActive(true);
        struct Step {
            double at;
            float alpha;
            bool shown;
        };
        // The values fit a black hold of 0.5 s and a linear fade over 2 s: at 1.5 s half of it is
        // done (0.5), at 2.4 s 1.9 of 2 s (0.05), and from 2.5 s the image is off.
        const Step steps[] = {{0.4, 1, true}, {1.5, 0.5f, true}, {2.4, 0.05f, true}, {2.6, 0, false}};
        double now = 0;
        for (const Step& s : steps) {
            Run(s.at - now);
            now = s.at;
            EXPECT_NEAR(image->color.a, s.alpha, 0.02f) << s.at;
            EXPECT_EQ(image->enabled(), s.shown) << s.at;
        }
        image->gameObject()->SetActive(false);
    }
}

TEST_F(CameraEffects, DelayedSwitchesAndTheRotationFollower) {
    GameObject* holder = GameObject::Create("Switches");
    GameObject* tyre = GameObject::Create("Tyre");
    GameObject* cover = GameObject::Create("Cover");
    auto* sync = cover->AddComponent<SyncRotation>();
    sync->tyremesh = tyre->transform();
    auto* one = holder->AddComponent<SetBehaviourState>();
    one->initialWait = 1;
    one->SetToState = false;
    one->Behaviour = sync;
    auto* many = holder->AddComponent<SetBehavioursState>();
    auto* noiseA = GameObject::Create("A")->AddComponent<CameraNoise>();
    auto* noiseB = GameObject::Create("B")->AddComponent<CameraNoise>();
    // One behaviour starts disabled, which tells setting a state from toggling it: both must be
    // off after the wait.
    noiseB->SetEnabled(false);
    many->initialWait = 0.5f;
    many->SetToState = false;
    many->Behaviours = {noiseA, noiseB};

    tyre->transform()->SetRotation(Quaternion::Euler(30, 60, 0));
    Run(0.4);
    EXPECT_EQ(cover->transform()->rotation(), tyre->transform()->rotation());
    EXPECT_TRUE(noiseA->enabled());
    // The checks fall either side of the waits: 0.4 s and 0.6 s around the 0.5 s switch, then 1.1
    // s for the one at 1 s.
    Run(0.2);
    EXPECT_FALSE(noiseA->enabled());
    EXPECT_FALSE(noiseB->enabled());
    Run(0.5);
    EXPECT_FALSE(sync->enabled());
    tyre->transform()->SetRotation(Quaternion::Euler(0, 10, 0));
    Frames(2);
    EXPECT_NE(cover->transform()->rotation(), tyre->transform()->rotation()) << "switched off, it lets go";
    // A direct call applies the state at once, without the initial wait, and also enables the
    // behaviour that started disabled.
    many->SetBehavioursMethod(true);
    EXPECT_TRUE(noiseA->enabled() && noiseB->enabled());
}
