/*
 * Builds humanoid rigs under a root object and checks bone names, parents and positions, then how
 * the rig copes with destroyed bones and unusable input. Positions are compared with the
 * HumanoidProportions the build used, so the expected numbers follow the same source as the
 * skeleton.
 */
#include "AnimFixture.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Template.h"

using namespace engine;
using animtest::AnimTest;

using RigTest = AnimTest;

TEST_F(RigTest, BuildsANamedPersonOfTheRightSize) {
    GameObject* root = GameObject::Create("Customer");
    // Away from the origin, so bones placed in world space instead of relative to the root would
    // show up.
    root->transform()->SetPosition({10, 0, 5});
    Rig rig = HumanoidRig::Build(root);
    ASSERT_TRUE(rig.complete());
    for (int i = 0; i < kHumanBoneCount; ++i) {
        auto bone = static_cast<HumanBone>(i);
        EXPECT_EQ(rig.GetBone(bone)->gameObject()->name(), HumanBoneName(bone));
        // The hips are the top of the bone tree and have no parent bone to compare with.
        if (bone != HumanBone::Hips) {
            EXPECT_EQ(rig.GetBone(bone)->parent(), rig.GetBone(HumanBoneParent(bone))) << HumanBoneName(bone);
        }
    }
    HumanoidProportions p;
    EXPECT_NEAR(p.height(), 1.75f, 1e-4f);
    // Takes the root's position off again. The root is not turned, so the axes still match the
    // person's own.
    auto at = [&](HumanBone b) { return rig.GetBone(b)->position() - Vector3(10, 0, 5); };
    // The head bone sits at the base of the head; adding the head's size gives the crown.
    EXPECT_NEAR(at(HumanBone::Head).y + p.head, 1.75f, 1e-4f) << "crown at the person's height";
    EXPECT_NEAR(at(HumanBone::LeftFoot).y, p.ankleHeight, 1e-4f) << "soles on the root";
    EXPECT_LT(at(HumanBone::LeftHand).x, 0.0f) << "left is -X";
    EXPECT_GT(at(HumanBone::RightFoot).x, 0.0f);
    EXPECT_GT(at(HumanBone::LeftHand).y, 0.75f) << "wrists hang by the thighs";
    EXPECT_LT(at(HumanBone::LeftHand).y, 0.95f);

    // The rig is found again by names, e.g. by an Animator added later.
    Rig found = Rig::FromHierarchy(root);
    // Compares pointers: the search must return the very same transforms, not equal ones.
    for (int i = 0; i < kHumanBoneCount; ++i)
        EXPECT_EQ(found.GetBone(static_cast<HumanBone>(i)), rig.GetBone(static_cast<HumanBone>(i)));

    // A hint for every bone, each with a real size.
    auto hints = HumanoidRig::VisualHints();
    EXPECT_EQ(hints.size(), static_cast<size_t>(kHumanBoneCount));
    for (const auto& h : hints) EXPECT_GT(h.size.x * h.size.y * h.size.z, 0.0f) << HumanBoneName(h.bone);

    // Destroyed bones read as missing, never dangling.
    Destroy(rig.GetBone(HumanBone::LeftUpperArm)->gameObject());
    // The destroyed objects are gone only after a frame has run. The hand goes with the upper arm
    // because it hangs below it.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rig.GetBone(HumanBone::LeftHand), nullptr);
    EXPECT_FALSE(rig.complete());
}

TEST_F(RigTest, BadInputFallsBackWithALogLine) {
    EXPECT_EQ(HumanoidRig::Build(nullptr).boneCount(), 0);
    EXPECT_TRUE(Debug::Contains("HumanoidRig.Build"));

    HumanoidProportions broken;
    broken.upperLeg = -1.0f;
    broken.head = std::nanf("");
    // The null build above has already logged, so its line is cleared first.
    Debug::ClearCaptured();
    Rig rig = HumanoidRig::Build(GameObject::Create("Odd"), broken);
    ASSERT_TRUE(rig.complete());
    EXPECT_TRUE(Debug::Contains("default 1.75 m person"));
    // One bad field is enough to lose the whole set: the hips stand at the default height, not at
    // one mixed from good and bad values.
    EXPECT_NEAR(rig.GetBone(HumanBone::Hips)->position().y, HumanoidProportions{}.hipsHeight(), 1e-4f);

    // 1.5 m and 2 m are kept; zero, negative, NaN and 50 m all give the default 1.75 m.
    struct Case {
        float height, expected;
    } cases[] = {{1.5f, 1.5f},   {2.0f, 2.0f},           {0.0f, 1.75f},
                 {-3.0f, 1.75f}, {std::nanf(""), 1.75f}, {50.0f, 1.75f}};
    for (const Case& c : cases)
        EXPECT_NEAR(HumanoidProportions::ForHeight(c.height).height(), c.expected, 1e-4f) << c.height;
}
