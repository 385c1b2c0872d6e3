#include "AnimFixture.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/HumanoidRig.h"

using namespace engine;
using animtest::AnimTest;
using animtest::Finite;

namespace {

HumanBone EndOf(AvatarIKGoal g) {
    switch (g) {
        case AvatarIKGoal::LeftFoot:
            return HumanBone::LeftFoot;
        case AvatarIKGoal::RightFoot:
            return HumanBone::RightFoot;
        case AvatarIKGoal::LeftHand:
            return HumanBone::LeftHand;
        default:
            return HumanBone::RightHand;
    }
}

// Sets one goal from OnAnimatorIK and remembers where the clip had put the limb's end.
class Reach : public Component {
public:
    AvatarIKGoal goal = AvatarIKGoal::RightHand;
    Vector3 target;
    float weight = 1.0f;
    bool active = true;
    bool hint = false;
    Vector3 hintPosition;
    bool rotate = false;
    Quaternion rotation;
    Vector3 animated;  // the end's position before IK, this frame
    int calls = 0;

    void OnAnimatorIK(int /*layer*/) override {
        ++calls;
        auto* a = GetComponent<Animator>();
        animated = a->GetBoneTransform(EndOf(goal))->position();
        if (!active) return;
        a->SetIKPosition(goal, target);
        a->SetIKPositionWeight(goal, weight);
        if (hint) a->SetIKHintPosition(goal, hintPosition);
        if (rotate) {
            a->SetIKRotation(goal, rotation);
            a->SetIKRotationWeight(goal, 1.0f);
        }
    }
};

// A default person in the Idle clip, standing at (2, 0, 3) turned 30 deg, with a Reach.
class IKTest : public AnimTest {
protected:
    IKTest() {
        person = GameObject::Create("Person");
        person->transform()->SetPositionAndRotation({2, 0, 3}, Quaternion::Euler(0, 30, 0));
        rig = HumanoidRig::Build(person);
        animator = person->AddComponent<Animator>();
        AnimatorControllers::Customer(*animator);
        reach = person->AddComponent<Reach>();
    }
    // A point given in the person's own space (metres from the soles, facing +Z).
    Vector3 Local(Vector3 p) const { return person->transform()->TransformPoint(p); }
    Vector3 End() const { return rig.GetBone(EndOf(reach->goal))->position(); }
    Vector3 Bone(HumanBone b) const {
        return person->transform()->InverseTransformPoint(rig.GetBone(b)->position());
    }

    GameObject* person = nullptr;
    Rig rig;
    Animator* animator = nullptr;
    Reach* reach = nullptr;
};

}  // namespace

TEST_F(IKTest, ReachableTargetsAreMetAndWeightsBlend) {
    struct Case {
        AvatarIKGoal goal;
        Vector3 target;  // person space; each within reach of its limb
    } cases[] = {
        {AvatarIKGoal::RightHand, {0.35f, 1.2f, 0.35f}}, {AvatarIKGoal::LeftHand, {-0.3f, 1.1f, 0.3f}},
        {AvatarIKGoal::RightHand, {0.1f, 1.8f, 0.1f}},  // overhead
        {AvatarIKGoal::LeftFoot, {-0.1f, 0.3f, 0.25f}},  {AvatarIKGoal::RightFoot, {0.15f, 0.15f, -0.1f}},
    };
    for (const Case& c : cases) {
        reach->goal = c.goal;
        reach->target = Local(c.target);
        for (float w : {1.0f, 0.5f, 0.25f}) {
            reach->weight = w;
            engine.Frame(1.0 / 60);
            Vector3 expected = Vector3::Lerp(reach->animated, reach->target, w);
            EXPECT_LT(Vector3::Distance(End(), expected), 1e-3f)
                << "weight " << w << " target " << c.target.ToString();
        }
    }
    // With weight 1 the goal rotation is met too.
    reach->goal = AvatarIKGoal::RightHand;
    reach->target = Local({0.3f, 1.3f, 0.3f});
    reach->weight = 1.0f;
    reach->rotate = true;
    reach->rotation = Quaternion::Euler(-80, 10, 90);
    engine.Frame(1.0 / 60);
    EXPECT_LT(Quaternion::Angle(rig.GetBone(HumanBone::RightHand)->rotation(), reach->rotation), 0.1f);
    EXPECT_LT(Vector3::Distance(End(), reach->target), 1e-3f);
}

TEST_F(IKTest, KneesAndElbowsBendTheRightWay) {
    // A foot pulled up under its hip: the straight Idle leg has no bend of its own,
    // so the knee goes forward; a hand pulled in front of its shoulder: elbow down.
    reach->goal = AvatarIKGoal::LeftFoot;
    reach->target = Local({-0.09f, 0.4f, 0.0f});
    engine.Frame(1.0 / 60);
    EXPECT_GT(Bone(HumanBone::LeftLowerLeg).z, 0.2f);

    reach->goal = AvatarIKGoal::RightHand;
    reach->target = Local({0.19f, 1.44f, 0.3f});
    engine.Frame(1.0 / 60);
    EXPECT_LT(Bone(HumanBone::RightLowerArm).y, 1.3f);
    EXPECT_LT(Vector3::Distance(End(), reach->target), 1e-3f);

    // A hint overrides the natural bend: the knee points out to the left.
    reach->goal = AvatarIKGoal::LeftFoot;
    reach->target = Local({-0.09f, 0.4f, 0.0f});
    reach->hint = true;
    reach->hintPosition = Local({-1.0f, 0.7f, 0.0f});
    engine.Frame(1.0 / 60);
    EXPECT_LT(Bone(HumanBone::LeftLowerLeg).x, -0.3f);
    EXPECT_LT(Vector3::Distance(End(), reach->target), 1e-3f);
}

TEST_F(IKTest, OutOfReachAndDegenerateTargetsGiveAFinitePose) {
    const Vector3 shoulder = rig.GetBone(HumanBone::RightUpperArm)->position();
    const float armLength = HumanoidProportions{}.upperArm + HumanoidProportions{}.lowerArm;
    struct Case {
        Vector3 target;
        bool straightToward;  // the arm must point straight at it
    } cases[] = {
        {Local({5, 1.44f, 0.2f}), true},
        {Local({0.19f, 1.44f, -3}), true},
        {shoulder, false},  // at the joint itself
        {{1e30f, 0, 0}, false},
        {{std::nanf(""), 1, 1}, false},
        {{0, std::numeric_limits<float>::infinity(), 0}, false},
    };
    for (const Case& c : cases) {
        reach->target = c.target;
        engine.Frame(1.0 / 60);
        for (int b = 0; b < kHumanBoneCount; ++b)
            ASSERT_TRUE(Finite(rig.GetBone(static_cast<HumanBone>(b))->position())) << c.target.ToString();
        if (!c.straightToward) continue;
        Vector3 hand = End();
        EXPECT_NEAR(Vector3::Distance(hand, shoulder), armLength, 1e-3f) << "straight arm";
        EXPECT_LT(Vector3::Angle(hand - shoulder, c.target - shoulder), 0.1f) << "pointing at the target";
    }
}

TEST_F(IKTest, GoalsOnlyActInTheFramesTheyAreSet) {
    reach->target = Local({0.35f, 1.2f, 0.35f});
    engine.Frame(1.0 / 60);
    ASSERT_LT(Vector3::Distance(End(), reach->target), 1e-3f);
    reach->active = false;  // stops setting the goal: the clip pose is back the next frame
    engine.Frame(1.0 / 60);
    EXPECT_LT(Vector3::Distance(End(), reach->animated), 1e-5f);
    EXPECT_GT(Vector3::Distance(End(), reach->target), 0.1f);
}

// Records OnAnimatorIK calls per component.
class IKCounter : public Component {
public:
    int calls = 0;
    int lastLayer = -1;
    void OnAnimatorIK(int layer) override {
        ++calls;
        lastLayer = layer;
    }
};

TEST_F(AnimTest, OnAnimatorIKRunsOncePerFrameOnTheAnimatorsEnabledComponents) {
    GameObject* a = GameObject::Create("Animated");
    a->AddComponent<Animator>();
    auto* on = a->AddComponent<IKCounter>();
    auto* off = a->AddComponent<IKCounter>();
    off->SetEnabled(false);
    auto* child = GameObject::Create("Child", a)->AddComponent<IKCounter>();

    GameObject* b = GameObject::Create("StillAnimator");
    b->AddComponent<Animator>()->SetEnabled(false);
    auto* ofDisabled = b->AddComponent<IKCounter>();

    auto* plain = GameObject::Create("NoAnimator")->AddComponent<IKCounter>();

    GameObject* c = GameObject::Create("Inactive");
    c->AddComponent<Animator>();
    auto* ofInactive = c->AddComponent<IKCounter>();
    c->SetActive(false);

    engine.RunFrames(4);
    struct Case {
        const char* who;
        IKCounter* counter;
        int calls;
    } cases[] = {{"enabled, on the animator's object", on, 4},
                 {"disabled component", off, 0},
                 {"child object", child, 0},
                 {"object of a disabled animator", ofDisabled, 0},
                 {"object without an animator", plain, 0},
                 {"inactive object", ofInactive, 0}};
    for (const Case& k : cases) EXPECT_EQ(k.counter->calls, k.calls) << k.who;
    EXPECT_EQ(on->lastLayer, 0);
}
