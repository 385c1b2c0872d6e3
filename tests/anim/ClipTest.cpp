/*
 * Checks the clip sampler first on hand-made clips, then the library's clips on a built humanoid.
 * In the first part keys go into per-bone tracks, a time is wrapped for the clip, and the track is
 * sampled at the result. In the second, clips become Animator states, a state is played at a
 * chosen point, a zero-length service step writes the pose, and bone positions are read back. The
 * Debug capture buffer is shared by the logging tests, so they clear it before the lines they look
 * for.
 */
#include <algorithm>

#include "AnimFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationClipLibrary.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/HumanoidRig.h"

using namespace engine;
using animtest::AnimTest;
using animtest::Yaw;

namespace {

Quaternion YawQ(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up()); }

}  // namespace

TEST(AnimationClip, SamplesBySlerpAndWrapsLoops) {
    // Two keys, 0 deg at 0 s and 170 deg at 1 s, in a 2 s clip; plus a loop whose
    // first key is late (0 deg at 0.5 s, 90 deg at 1.5 s).
    AnimationClip loop("loop", 2.0f, true), once("once", 2.0f, false), late("late", 2.0f, true);
    // Both clips get identical keys, so any difference between their results below comes from the
    // loop flag alone.
    for (AnimationClip* c : {&loop, &once}) {
        c->AddRotationKey("B", 1.0f, YawQ(170));  // out of order on purpose: keys are kept sorted
        c->AddRotationKey("B", 0.0f, YawQ(0));
    }
    late.AddRotationKey("B", 0.5f, YawQ(0));
    late.AddRotationKey("B", 1.5f, YawQ(90));

    // Worked wraps: at 1.5 s the loop is halfway between 170 deg at 1 s and the first key come
    // round again at 2 s, so 85. In the late clip, 0 s counts as 2 s, halfway from 90 deg at 1.5 s
    // to 0 deg at 2.5 s, so 45.
    struct Case {
        const AnimationClip* clip;
        float seconds;
        float yaw;
        const char* why;
    } cases[] = {
        {&loop, 0.0f, 0, "first key"},
        {&loop, 0.25f, 42.5f, "a quarter of the way: slerp, not a normalised lerp (which gives 35.8)"},
        {&loop, 1.0f, 170, "second key"},
        {&loop, 1.5f, 85, "after the last key a loop heads back to the first"},
        {&loop, 2.25f, 42.5f, "second pass"},
        {&loop, -0.5f, 85, "negative times wrap too"},
        {&once, 1.5f, 170, "a one-shot holds its last key"},
        {&once, 9.0f, 170, "long after the end"},
        {&once, -1.0f, 0, "before the start"},
        {&late, 0.0f, 45, "before a late first key a loop is still between last and first"},
        {&late, 1.0f, 45, "between the keys"},
    };
    for (const Case& c : cases) {
        // The index is cast to unsigned and read with at(), so a negative index would throw
        // instead of reading outside the tracks.
        const auto& track = c.clip->tracks().at(static_cast<size_t>(c.clip->FindTrack("B")));
        float yaw = Yaw(c.clip->SampleRotation(track, c.clip->WrapTime(c.seconds)));
        EXPECT_NEAR(yaw, c.yaw, 0.05f) << c.clip->name() << " at " << c.seconds << " s: " << c.why;
    }

    AnimationClip offsets("offsets", 1.0f, false);
    offsets.AddOffsetKey("Hips", 0.0f, {0, 0, 0});
    offsets.AddOffsetKey("Hips", 1.0f, {0, -0.4f, 0.2f});
    const auto& hips = offsets.tracks()[0];
    // Offsets blend linearly: a quarter of (0, -0.4, 0.2) is (0, -0.1, 0.05).
    EXPECT_EQ(offsets.SampleOffset(hips, 0.25f), Vector3(0, -0.1f, 0.05f));
    EXPECT_EQ(offsets.SampleRotation(hips, 0.5f), Quaternion::identity()) << "no rotation keys: identity";
}

TEST(AnimationClip, BadKeysAreLoggedAndMadeSafe) {
    // Quiet mode still captures lines for Contains and Captured. The setting is static, so it has
    // to be turned off again at the end or it would carry over into later tests.
    Debug::SetQuiet(true);
    // Cleared before the first bad value, because the count at the end includes the line logged by
    // the constructor.
    Debug::ClearCaptured();
    AnimationClip broken("broken", std::nanf(""), true);
    EXPECT_GT(broken.length(), 0.0f);
    EXPECT_TRUE(Debug::Contains("'broken'"));

    AnimationClip clip("c", 1.0f, false);
    clip.AddRotationKey("B", 0.0f, YawQ(10));
    clip.AddRotationKey("B", 5.0f, YawQ(60));                  // past the end: clamped to 1 s
    clip.AddRotationKey("B", 0.5f, {std::nanf(""), 0, 0, 1});  // dropped
    clip.AddRotationKey("B", std::nanf(""), YawQ(30));         // dropped
    clip.AddOffsetKey("B", 0.5f, {0, std::nanf(""), 0});       // dropped
    const auto& track = clip.tracks()[0];
    // An ASSERT, since the next check reads the second key and must not run if it is missing.
    ASSERT_EQ(track.rotations.size(), 2u);
    EXPECT_FLOAT_EQ(track.rotations[1].time, 1.0f);
    EXPECT_TRUE(track.offsets.empty());
    // Halfway from 10 deg at 0 s to 60 deg at the clamped 1 s is 35. Had the key stayed at 5 s,
    // the result would be 15.
    EXPECT_NEAR(Yaw(clip.SampleRotation(track, 0.5f)), 35.0f, 0.05f);
    // One for the NaN length, one for the clamped time and three for the dropped keys.
    EXPECT_EQ(Debug::Captured().size(), 5u) << "one line per bad value";
    Debug::SetQuiet(false);
}

// The library's poses read as what they are, on the default person built in code.
class ClipLibraryTest : public AnimTest {
protected:
    ClipLibraryTest() {
        root = GameObject::Create("Person");
        rig = HumanoidRig::Build(root);
        animator = root->AddComponent<Animator>();
        // States are named after their clips, so Pose can take a library name directly. Clips that
        // are not humanoid get no state and cannot be posed here.
        for (const std::string& name : AnimationClipLibrary::Names())
            if (auto clip = AnimationClipLibrary::Get(name); clip->humanoid()) animator->AddState(name, clip);
    }
    // The pose `normalizedTime` into a clip.
    void Pose(const std::string& clip, float normalizedTime) {
        animator->Play(clip, normalizedTime);
        // A zero step applies the pose without moving time on, so the bones show exactly the
        // requested point.
        service->Step(0.0f);
    }
    // World space. The person is never moved from the origin, so y reads as height above the floor
    // and +Z as forward.
    Vector3 At(HumanBone b) const { return rig.GetBone(b)->position(); }

    GameObject* root = nullptr;
    Rig rig;
    Animator* animator = nullptr;
};

TEST_F(ClipLibraryTest, PosesReadAsNamed) {
    Pose("Wave", 0.25f);
    EXPECT_GT(At(HumanBone::RightHand).y, 1.75f) << "waving above the head";
    EXPECT_LT(At(HumanBone::LeftHand).y, 1.0f) << "the other arm stays down";

    Pose("walk", 0.0f);
    EXPECT_GT(At(HumanBone::LeftFoot).z - At(HumanBone::RightFoot).z, 0.3f) << "left heel strike";
    EXPECT_LT(At(HumanBone::LeftHand).z, At(HumanBone::RightHand).z) << "arms swing against the legs";
    Pose("walk", 0.5f);
    EXPECT_GT(At(HumanBone::RightFoot).z - At(HumanBone::LeftFoot).z, 0.3f) << "right heel strike";

    Pose("Sit", 0.0f);
    EXPECT_LT(At(HumanBone::Hips).y, 0.65f);
    // These bones sit at the knee and the hip joint, so equal heights mean a level thigh.
    EXPECT_NEAR(At(HumanBone::LeftLowerLeg).y, At(HumanBone::LeftUpperLeg).y, 0.01f)
        << "thighs level on the seat";

    Pose("OpenDoor", 0.45f);
    EXPECT_GT(At(HumanBone::RightHand).z, 0.4f) << "reaching for the handle";
    EXPECT_GT(At(HumanBone::RightHand).y, 1.0f);

    // sitCar runs from standing to seated and the other two from seated to standing, so the seated
    // end is at 1 for the first and at 0 for the others.
    for (const char* seated : {"sitCar", "ExitCar", "outofcar"}) {
        Pose(seated, std::string(seated) == "sitCar" ? 1.0f : 0.0f);
        EXPECT_LT(At(HumanBone::Hips).y, 0.65f) << seated << " has its seated end";
        Pose(seated, std::string(seated) == "sitCar" ? 0.0f : 1.0f);
        EXPECT_NEAR(At(HumanBone::Hips).y, 1.02f, 0.01f) << seated << " has its standing end";
    }
}

TEST_F(ClipLibraryTest, FeetStayOnTheFloorThroughEveryClip) {
    // Sampled through each humanoid clip: nothing breaks, and no ankle sinks more
    // than 3 cm under its standing height (0.08 m) into the floor.
    for (const std::string& name : AnimationClipLibrary::Names()) {
        if (!AnimationClipLibrary::Get(name)->humanoid()) continue;
        // Starts far above any foot, so the first sample replaces it.
        float lowest = 10.0f;
        // 41 samples in steps of 0.025, with both ends included.
        for (int i = 0; i <= 40; ++i) {
            Pose(name, static_cast<float>(i) / 40.0f);
            // Must come before the minimum: a NaN height compares false and could slip through
            // std::min unnoticed.
            for (int b = 0; b < kHumanBoneCount; ++b)
                ASSERT_TRUE(animtest::Finite(At(static_cast<HumanBone>(b)))) << name;
            lowest = std::min({lowest, At(HumanBone::LeftFoot).y, At(HumanBone::RightFoot).y});
        }
        EXPECT_GT(lowest, 0.05f) << name;
        // The upper bound catches a clip that floats: in at least one sample an ankle must come
        // within 6 cm of its standing height.
        EXPECT_LT(lowest, 0.14f) << name << " touches the floor at some point";
    }
}

TEST_F(ClipLibraryTest, SittingScalesWithTheCharacter) {
    // Offsets are authored on the 1.75 m person; shorter and taller people still sit with feet on the floor.
    for (float height : {1.5f, 1.75f, 2.0f}) {
        GameObject* person = GameObject::Create("Sized");
        HumanoidProportions p = HumanoidProportions::ForHeight(height);
        Rig sized = HumanoidRig::Build(person, p);
        auto* a = person->AddComponent<Animator>();
        a->AddState("Sit", AnimationClipLibrary::Get("Sit"));
        service->Step(0.0f);
        // Measured against this person's own ankle height. An unscaled hip drop would push a
        // shorter person's feet into the floor and leave a taller person's hanging.
        EXPECT_NEAR(sized.GetBone(HumanBone::LeftFoot)->position().y, p.ankleHeight, 0.01f) << height << " m";
    }
}

TEST(AnimationClipLibrary, HasEveryNamedClipAndRefusesUnknownOnes) {
    Debug::SetQuiet(true);
    for (const char* name : {"Idle", "Wave", "walk", "OpenDoor", "ExitCar", "Sit", "idletocar", "sitCar",
                             "outofcar", "DoorOpen", "DoorClose", "rightdoorout"})
        EXPECT_NE(AnimationClipLibrary::Get(name), nullptr) << name;
    // Drops anything logged by the lookups above, so the match below can only come from the failed
    // one.
    Debug::ClearCaptured();
    EXPECT_EQ(AnimationClipLibrary::Get("Moonwalk"), nullptr);
    EXPECT_TRUE(Debug::Contains("'Moonwalk'"));
    Debug::SetQuiet(false);
}
