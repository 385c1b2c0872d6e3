#include "AnimFixture.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

using namespace engine;
using animtest::AnimTest;
using animtest::HoldYaw;
using animtest::Yaw;

namespace {

// An object with one animated child "Bone" and states that hold it at fixed yaws.
class OneBone : public AnimTest {
protected:
    OneBone() {
        root = GameObject::Create("Thing");
        bone = GameObject::Create("Bone", root)->transform();
        animator = root->AddComponent<Animator>();
    }
    float BoneYaw() const { return Yaw(bone->localRotation()); }

    GameObject* root = nullptr;
    Transform* bone = nullptr;
    Animator* animator = nullptr;
};

// A looping clip turning "Bone" once a second at a steady 360 deg/s (four keys, so every slerp is 90 deg).
std::shared_ptr<AnimationClip> Spin() {
    auto clip = std::make_shared<AnimationClip>("Spin", 1.0f, true);
    for (int i = 0; i < 4; ++i)
        clip->AddRotationKey("Bone", 0.25f * static_cast<float>(i),
                             Quaternion::AngleAxis(90.0f * i, Vector3::up()));
    return clip;
}

}  // namespace

TEST_F(OneBone, PlayStartsAStateAtOnceAndUnknownNamesChangeNothing) {
    animator->AddState("Rest", HoldYaw("Rest", 0));
    animator->AddState("Turned", HoldYaw("Turned", 60));
    animator->AddState("Spin", Spin());
    engine.Frame(1.0 / 60);
    EXPECT_EQ(animator->currentStateName(), "Rest") << "the first state is where it starts";

    animator->Play("Turned");
    EXPECT_EQ(animator->currentStateName(), "Turned");
    engine.Frame(1.0 / 60);
    EXPECT_NEAR(BoneYaw(), 60, 0.01f) << "no blend";

    animator->Play("Spin");
    engine.RunFor(0.5, 0.05);
    const float before = animator->normalizedTime();
    EXPECT_NEAR(before, 0.5f, 1e-4f);
    animator->Play("Jump");
    EXPECT_TRUE(Debug::Contains("no state 'Jump'"));
    EXPECT_EQ(animator->currentStateName(), "Spin");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), before) << "the current state is not restarted";
    animator->CrossFade("Jump", 0.5f);
    EXPECT_FALSE(animator->IsInTransition());

    animator->Play("Spin");  // playing the current state again restarts it
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(OneBone, BoolTransitionsFireAndBlend) {
    animator->AddState("Rest", HoldYaw("Rest", 0));
    animator->AddState("Turned", HoldYaw("Turned", 90));
    ASSERT_TRUE(animator->AddTransition({"Rest", "Turned", {{"go", true}}, 0.5f}));
    ASSERT_TRUE(animator->AddTransition({"Turned", "Rest", {{"go", false}}, 0.0f}));
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(animator->currentStateName(), "Rest");

    animator->SetBool("go", true);
    EXPECT_TRUE(animator->GetBool("go"));
    // Each frame is 0.1 s of a 0.5 s blend from 0 to 90 deg.
    for (float expected : {18.0f, 36.0f, 54.0f, 72.0f, 90.0f, 90.0f}) {
        engine.Frame(0.1);
        EXPECT_EQ(animator->currentStateName(), "Turned");
        EXPECT_NEAR(BoneYaw(), expected, 0.05f);
    }
    EXPECT_FALSE(animator->IsInTransition());

    animator->SetBool("go", false);
    engine.Frame(0.1);
    EXPECT_EQ(animator->currentStateName(), "Rest");
    EXPECT_NEAR(BoneYaw(), 0, 0.01f) << "a zero blend time cuts";

    // Undeclared parameters are reported, once, and read as false.
    animator->SetBool("og", true);
    EXPECT_FALSE(animator->GetBool("og"));
    int lines = 0;
    for (const auto& l : Debug::Captured()) lines += l.text.find("no parameter 'og'") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // Refused declarations.
    EXPECT_FALSE(animator->AddTransition({"Rest", "Nowhere", {{"go", true}}, 0.1f}));
    EXPECT_FALSE(animator->AddTransition({"Rest", "Turned", {}, 0.1f}));
}

TEST_F(OneBone, CrossFadeBlendsOverTheTargetLengthAndInterruptsSmoothly) {
    animator->AddState("A", HoldYaw("A", 0));
    animator->AddState("B", HoldYaw("B", 90, 2.0f));
    animator->AddState("C", HoldYaw("C", -90));
    engine.Frame(0.1);

    animator->CrossFade("B", 0.5f);  // half of B's 2 s
    engine.RunFrames(5, 0.1);
    EXPECT_NEAR(BoneYaw(), 45, 0.05f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f) << "the target restarted and runs during the blend";

    // Interrupted half way: the next blend starts from the 45 deg on screen.
    animator->CrossFade("C", 1.0f);
    engine.Frame(0.1);
    EXPECT_NEAR(BoneYaw(), 45 - 0.1f * 135, 0.05f);
    engine.RunFrames(10, 0.1);
    EXPECT_NEAR(BoneYaw(), -90, 0.05f);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(OneBone, SpeedScalesPlaybackAndDisablingFreezesThePose) {
    animator->AddState("Spin", Spin());
    animator->speed = 3.0f;
    engine.RunFrames(5, 0.02);  // 0.1 s at 3x
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-4f);
    EXPECT_NEAR(BoneYaw(), 108, 0.05f);
    animator->speed = 1.0f;
    engine.RunFrames(5, 0.02);
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
    EXPECT_NEAR(BoneYaw(), 144, 0.05f);

    animator->SetEnabled(false);
    engine.RunFrames(10, 0.02);
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
    EXPECT_NEAR(BoneYaw(), 144, 0.05f);
    animator->SetEnabled(true);
    engine.RunFrames(5, 0.02);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f) << "picks up where it stopped";
    EXPECT_NEAR(std::fabs(BoneYaw()), 180, 0.05f);

    for (float odd : {-2.0f, std::nanf("")}) {
        animator->speed = odd;
        engine.RunFrames(3, 0.02);
        EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f) << odd << " holds the pose";
    }

    // Paused game time holds it too, unless it plays on unscaled time (a menu character).
    animator->speed = 1.0f;
    Time::SetTimeScale(0.0f);
    engine.RunFrames(5, 0.02);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
    animator->unscaledTime = true;
    engine.RunFrames(5, 0.02);
    EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-4f);
}

TEST_F(OneBone, ClipsMoveTheirTargetsFromTheirRestPose) {
    // A door hinge built already turned, with a clip on the object itself.
    root->transform()->SetLocalRotation(Quaternion::AngleAxis(180, Vector3::up()));
    bone->SetLocalPosition({0, 1, 0});
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f, false);
    clip->AddRotationKey("", 0.0f, Quaternion::AngleAxis(30, Vector3::up()));
    clip->AddOffsetKey("Bone", 0.0f, {0, 0.5f, 0});
    clip->AddRotationKey("Missing", 0.0f, Quaternion::identity());
    animator->AddState("Rest", nullptr);
    animator->AddState("Swing", clip);
    engine.Frame(0.1);
    EXPECT_NEAR(Yaw(root->transform()->localRotation()), 180, 0.01f)
        << "a clip-less state holds the rest pose";
    animator->Play("Swing");
    engine.Frame(0.1);
    EXPECT_NEAR(Yaw(root->transform()->localRotation()), -150, 0.01f) << "30 deg on top of the rest 180";
    EXPECT_EQ(bone->localPosition(), Vector3(0, 1.5f, 0));
    EXPECT_TRUE(Debug::Contains("'Missing'"));
    animator->Play("Rest");
    engine.Frame(0.1);
    EXPECT_EQ(bone->localPosition(), Vector3(0, 1, 0));
}

// The game's controllers, driven the way game code drives them.
TEST_F(AnimTest, ControllersFollowTheirBools) {
    struct Step {
        const char* play;  // state to Play first, or null
        std::vector<std::pair<const char*, bool>> bools;
        double seconds;
        const char* expected;
    };
    struct Case {
        const char* name;
        bool (*setup)(Animator&);
        std::vector<Step> steps;
    } cases[] = {
        {"customer",
         [](Animator& a) { return AnimatorControllers::Customer(a); },
         {{nullptr, {}, 0.5, "Idle"},
          {nullptr, {{"walk", true}}, 0.5, "walk"},
          {nullptr, {{"walk", false}}, 0.5, "Idle"},
          {"Wave", {}, 2.0, "Wave"},
          {nullptr, {{"walk", true}}, 0.5, "walk"},
          {"OpenDoor", {{"walk", false}}, 0.5, "OpenDoor"},
          {nullptr, {}, 1.0, "Idle"},
          {"ExitCar", {{"walk", true}}, 2.5, "walk"}}},
        {"passenger",
         [](Animator& a) { return AnimatorControllers::Passenger(a); },
         {{nullptr, {{"idletocar", true}}, 1.0, "idletocar"},
          {nullptr, {{"sitCar", true}}, 2.0, "sitCar"},
          {nullptr, {{"outofcar", true}}, 2.0, "outofcar"},
          {nullptr, {{"outofcar", false}, {"sitCar", false}, {"idletocar", false}}, 0.5, "Idle"}}},
        {"door",
         [](Animator& a) { return AnimatorControllers::Door(a); },
         {{nullptr, {}, 0.5, "Closed"},
          {nullptr, {{"open", true}}, 1.0, "DoorOpen"},
          {nullptr, {{"close", true}}, 2.0, "DoorClose"},  // both set: shut, no flapping
          {nullptr, {{"close", false}}, 1.0, "DoorOpen"},
          {nullptr, {{"rightdoorout", true}}, 0.5, "DoorOpen"}}},
        {"rear door",
         [](Animator& a) { return AnimatorControllers::Door(a, AnimatorControllers::DoorSide::Right, true); },
         {{nullptr, {{"rightdoorout", true}}, 1.0, "rightdoorout"},
          {nullptr, {{"rightdoorout", false}}, 0.5, "Closed"}}},
    };
    for (const Case& c : cases) {
        auto* a = GameObject::Create(c.name)->AddComponent<Animator>();
        if (std::string(c.name) != "door" && std::string(c.name) != "rear door")
            HumanoidRig::Build(a->gameObject());
        ASSERT_TRUE(c.setup(*a)) << c.name;
        int i = 0;
        for (const Step& s : c.steps) {
            if (s.play) a->Play(s.play);
            for (auto [name, value] : s.bools) a->SetBool(name, value);
            // Frame by frame through the step's last 0.3 s, so a state flapping back and forth is caught.
            const int frames = static_cast<int>(s.seconds * 60 + 0.5);
            for (int f = 0; f < frames; ++f) {
                engine.Frame(1.0 / 60);
                if (f >= frames - 18) {
                    ASSERT_EQ(a->currentStateName(), s.expected) << c.name << " step " << i << " frame " << f;
                }
            }
            EXPECT_EQ(a->currentStateName(), s.expected) << c.name << " step " << i;
            ++i;
        }
    }
    EXPECT_EQ(Debug::Captured().size(), 0u) << "no warnings from the game's own set-ups";
}

// Seen from farther off, or out of sight behind the viewer, an animator is
// posed on fewer frames, each time with all the time it is owed, so its clip
// keeps the same clock: near and in view every frame, from 40 m or 10 m
// behind every fourth, from 80 m every eighth.
TEST_F(OneBone, FarAnimatorsPoseLessOftenAndKeepTheirClock) {
    struct Case {
        float ahead;  // metres from the viewer along its forward (the animator is at the origin)
        int poses;    // in 48 frames
    };
    for (const Case c : {Case{10, 48}, Case{-9, 48}, Case{-20, 12}, Case{60, 12}, Case{120, 6}}) {
        SCOPED_TRACE(c.ahead);
        Vector3 eye{-c.ahead, 0, 0};  // looking along +x
        service->SetViewer([&eye](Vector3& at, Vector3& forward) {
            at = eye;
            forward = Vector3::right();
            return true;
        });
        animator->AddState("Spin", Spin());
        int poses = 0;
        float last = BoneYaw();
        for (int f = 0; f < 48; ++f) {
            engine.Frame(0.01);
            if (BoneYaw() != last) ++poses;
            last = BoneYaw();
        }
        EXPECT_EQ(poses, c.poses);
        eye = Vector3::zero();  // come close: the time held back is played at once
        engine.Frame(0.01);
        EXPECT_NEAR(animator->normalizedTime(), 0.49f, 1e-4f);
        EXPECT_NEAR(BoneYaw(), Yaw(Quaternion::AngleAxis(0.49f * 360, Vector3::up())), 0.05f);
        Destroy(root);
        engine.Frame(0.01);
        root = GameObject::Create("Thing");
        bone = GameObject::Create("Bone", root)->transform();
        animator = root->AddComponent<Animator>();
    }
}
