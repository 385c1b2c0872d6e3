#include "engine/anim/AnimationClipLibrary.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "engine/anim/HumanBone.h"
#include "engine/anim/HumanoidProportions.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

using B = HumanBone;

// A whole-body key: Euler degrees per bone (Z, then X, then Y) and the hips
// offset in metres, for the default 1.75 m person (its height is set by Key,
// which grounds the feet). Conventions of the rest pose
// (limbs hanging along -Y, trunk along +Y, facing +Z): on a limb a negative X
// swings it forward, so thighs and upper arms go forward with -X, knees bend
// with +X and elbows with -X; +Z raises the right arm sideways and -Z the left;
// on the trunk and head +X leans forward.
struct Pose {
    std::array<Vector3, kHumanBoneCount> euler{};
    Vector3 hips;

    Pose& Set(B bone, Vector3 degrees) {
        euler[static_cast<size_t>(bone)] = degrees;
        return *this;
    }
    Pose& Offset(Vector3 metres) {
        hips = metres;
        return *this;
    }
    // The same pose seen in a mirror across the body's midline.
    Pose Mirrored() const {
        Pose m;
        m.hips = {-hips.x, hips.y, hips.z};
        for (int i = 0; i < kHumanBoneCount; ++i) {
            int j = MirrorOf(i);
            const Vector3& e = euler[static_cast<size_t>(i)];
            m.euler[static_cast<size_t>(j)] = {e.x, -e.y, -e.z};
        }
        return m;
    }
    static int MirrorOf(int bone) {
        constexpr int arm = static_cast<int>(B::RightUpperArm) - static_cast<int>(B::LeftUpperArm);
        constexpr int leg = static_cast<int>(B::RightUpperLeg) - static_cast<int>(B::LeftUpperLeg);
        if (bone >= static_cast<int>(B::LeftUpperArm) && bone < static_cast<int>(B::RightUpperArm))
            return bone + arm;
        if (bone >= static_cast<int>(B::RightUpperArm) && bone <= static_cast<int>(B::RightHand))
            return bone - arm;
        if (bone >= static_cast<int>(B::LeftUpperLeg) && bone < static_cast<int>(B::RightUpperLeg))
            return bone + leg;
        if (bone >= static_cast<int>(B::RightUpperLeg) && bone <= static_cast<int>(B::RightFoot))
            return bone - leg;
        return bone;
    }
};

std::string Name(B bone) { return std::string(HumanBoneName(bone)); }

// Ankle height above the soles' plane of one leg of the default person in `pose`.
float AnkleHeight(const Pose& pose, bool left) {
    const HumanoidProportions p;
    auto rot = [&pose](B b) { return Quaternion::Euler(pose.euler[static_cast<size_t>(b)]); };
    const Quaternion hips = rot(B::Hips);
    const Quaternion thigh = hips * rot(left ? B::LeftUpperLeg : B::RightUpperLeg);
    const Quaternion shin = thigh * rot(left ? B::LeftLowerLeg : B::RightLowerLeg);
    const Vector3 joint = Vector3(0, p.hipsHeight(), 0) + pose.hips +
                          hips * Vector3((left ? -0.5f : 0.5f) * p.hipSpacing, -p.pelvis, 0);
    return (joint + thigh * Vector3(0, -p.upperLeg, 0) + shin * Vector3(0, -p.lowerLeg, 0)).y;
}

// The pose with its hips raised or lowered so the lower foot rests on the floor:
// every whole-body key stands, crouches or sits with a foot down, and this keeps
// the authored leg angles and the hip height consistent.
Pose Grounded(Pose pose) {
    float lowest = std::min(AnkleHeight(pose, true), AnkleHeight(pose, false));
    pose.hips.y += HumanoidProportions{}.ankleHeight - lowest;
    return pose;
}

void Key(AnimationClip& clip, float time, const Pose& pose) {
    const Pose g = Grounded(pose);
    for (int i = 0; i < kHumanBoneCount; ++i)
        clip.AddEulerKey(Name(static_cast<B>(i)), time, g.euler[static_cast<size_t>(i)]);
    clip.AddOffsetKey(Name(B::Hips), time, g.hips);
}

// Keys from `a` at t0 to `b` at t1 with grounded in-between poses, because leg
// length shrinks with the cosine of the knee angle and a plain blend of the two
// ends would sink the feet into the floor half way.
void Span(AnimationClip& clip, float t0, const Pose& a, float t1, const Pose& b, int steps = 4) {
    for (int i = 0; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        Pose mid;
        for (size_t j = 0; j < mid.euler.size(); ++j)
            mid.euler[j] = Vector3::LerpUnclamped(a.euler[j], b.euler[j], f);
        mid.hips = Vector3::LerpUnclamped(a.hips, b.hips, f);
        Key(clip, Mathf::LerpUnclamped(t0, t1, f), mid);
    }
}

void Key(AnimationClip& clip, B bone, float time, Vector3 degrees) {
    clip.AddEulerKey(Name(bone), time, degrees);
}

std::shared_ptr<AnimationClip> Humanoid(const std::string& name, float seconds, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, loop);
    clip->SetHumanoid(true);
    return clip;
}

// --- poses -------------------------------------------------------------------
const Pose kStand{};

Pose Seated() {
    // Thighs level on a seat at knee height, shins down, feet flat, hands on the thighs.
    return Pose{}
        .Offset({0, 0, -0.20f})
        .Set(B::Spine, {-5, 0, 0})
        .Set(B::Head, {3, 0, 0})
        .Set(B::LeftUpperLeg, {-90, 0, -4})
        .Set(B::RightUpperLeg, {-90, 0, 4})
        .Set(B::LeftLowerLeg, {90, 0, 0})
        .Set(B::RightLowerLeg, {90, 0, 0})
        .Set(B::LeftUpperArm, {-35, 0, -5})
        .Set(B::RightUpperArm, {-35, 0, 5})
        .Set(B::LeftLowerArm, {-45, 0, 0})
        .Set(B::RightLowerArm, {-45, 0, 0});
}

Pose Crouched() {
    // Half-way through a car's door frame: knees bent, trunk and head ducked under the roof.
    return Pose{}
        .Offset({0, 0, -0.06f})
        .Set(B::Spine, {10, 0, 0})
        .Set(B::Chest, {20, 0, 0})
        .Set(B::Head, {10, 0, 0})
        .Set(B::LeftUpperLeg, {-45, 0, -3})
        .Set(B::RightUpperLeg, {-45, 0, 3})
        .Set(B::LeftLowerLeg, {60, 0, 0})
        .Set(B::RightLowerLeg, {60, 0, 0})
        .Set(B::LeftFoot, {-15, 0, 0})
        .Set(B::RightFoot, {-15, 0, 0})
        .Set(B::LeftUpperArm, {-40, 0, -10})
        .Set(B::RightUpperArm, {-55, 0, 15})
        .Set(B::LeftLowerArm, {-30, 0, 0})
        .Set(B::RightLowerArm, {-35, 0, 0});
}

Pose LegOutLeft() {
    // Still seated, turning to the left door: left leg reaching out, right hand on the frame.
    Pose p = Seated();
    return p.Offset({0, 0, -0.15f})
        .Set(B::Chest, {5, 0, 0})
        .Set(B::LeftUpperLeg, {-70, 0, -15})
        .Set(B::LeftLowerLeg, {30, 0, 0})
        .Set(B::RightUpperArm, {-70, 0, 25})
        .Set(B::RightLowerArm, {-30, 0, 0});
}

// --- people --------------------------------------------------------------------
std::shared_ptr<AnimationClip> MakeIdle() {
    auto clip = Humanoid("Idle", 4.0f, true);
    // A slow breath and a glance from side to side; arms relaxed a little away from the body.
    Key(*clip, 0.0f,
        Pose{}
            .Set(B::Head, {0, -3, 0})
            .Set(B::LeftUpperArm, {0, 0, -5})
            .Set(B::RightUpperArm, {0, 0, 5})
            .Set(B::LeftLowerArm, {-8, 0, 0})
            .Set(B::RightLowerArm, {-8, 0, 0}));
    Key(*clip, 2.0f,
        Pose{}
            .Set(B::Chest, {2, 0, 0})
            .Set(B::Head, {2, 3, 0})
            .Set(B::LeftUpperArm, {2, 0, -6})
            .Set(B::RightUpperArm, {2, 0, 6})
            .Set(B::LeftLowerArm, {-10, 0, 0})
            .Set(B::RightLowerArm, {-10, 0, 0}));
    return clip;
}

std::shared_ptr<AnimationClip> MakeWave() {
    auto clip = Humanoid("Wave", 1.0f, true);
    // Right arm up above the head, the forearm swinging from side to side once a second.
    Pose up = Pose{}
                  .Set(B::Head, {-5, 0, 0})
                  .Set(B::Chest, {0, 0, 3})
                  .Set(B::RightUpperArm, {-10, 0, 160})
                  .Set(B::RightLowerArm, {0, 0, 25})
                  .Set(B::LeftUpperArm, {0, 0, -5})
                  .Set(B::LeftLowerArm, {-10, 0, 0});
    Pose across = up;
    across.Set(B::RightUpperArm, {-10, 0, 165}).Set(B::RightLowerArm, {0, 0, -25});
    Key(*clip, 0.0f, up);
    Key(*clip, 0.5f, across);
    return clip;
}

// One walking stride: left heel strikes at 0, right at half the cycle. Each leg
// pushes back during its stance and swings forward with the knee bent; the arms
// swing against the legs; the hips bob twice and turn with the forward leg.
std::shared_ptr<AnimationClip> MakeWalk(const std::string& name) {
    const float T = 1.0f;  // seconds per stride (two steps)
    auto clip = Humanoid(name, T, true);
    clip->SetMetresPerCycle(1.32f);  // two 0.66 m steps: a 1.3 m/s stroll at speed 1
    struct Joint {
        B left, right;
        std::vector<std::pair<float, Vector3>> keys;  // left side; the right side runs half a stride later
    };
    const std::vector<Joint> joints = {
        {B::LeftUpperLeg,
         B::RightUpperLeg,
         {{0.0f, {-25, 0, 0}}, {0.25f, {-5, 0, 0}}, {0.5f, {20, 0, 0}}, {0.75f, {0, 0, 0}}}},
        {B::LeftLowerLeg,
         B::RightLowerLeg,
         {{0.0f, {5, 0, 0}},
          {0.2f, {12, 0, 0}},
          {0.5f, {15, 0, 0}},
          {0.65f, {55, 0, 0}},
          {0.85f, {25, 0, 0}}}},
        {B::LeftFoot,
         B::RightFoot,
         {{0.0f, {-10, 0, 0}}, {0.2f, {0, 0, 0}}, {0.5f, {20, 0, 0}}, {0.7f, {0, 0, 0}}}},
        {B::LeftUpperArm, B::RightUpperArm, {{0.0f, {20, 0, -4}}, {0.5f, {-20, 0, -4}}}},
        {B::LeftLowerArm, B::RightLowerArm, {{0.0f, {-10, 0, 0}}, {0.5f, {-30, 0, 0}}}},
    };
    for (const Joint& j : joints)
        for (const auto& [t, e] : j.keys) {
            Key(*clip, j.left, t * T, e);
            float tr = t + 0.5f >= 1.0f ? t - 0.5f : t + 0.5f;
            Key(*clip, j.right, tr * T, {e.x, -e.y, -e.z});
        }
    // Left hip forward (+Y turns the left side forward) with the left leg; chest against it.
    Key(*clip, B::Hips, 0.0f, {0, 5, 0});
    Key(*clip, B::Hips, 0.5f * T, {0, -5, 0});
    Key(*clip, B::Chest, 0.0f, {0, -8, 0});
    Key(*clip, B::Chest, 0.5f * T, {0, 8, 0});
    Key(*clip, B::Spine, 0.0f, {3, 0, 0});  // a slight forward lean, with the gaze kept level
    Key(*clip, B::Head, 0.0f, {-3, 0, 0});
    const std::string hips = Name(B::Hips);
    for (float t : {0.0f, 0.5f}) {
        // Low at heel strike, where both legs are angled; up over the straight standing leg.
        clip->AddOffsetKey(hips, t * T, {0, -0.05f, 0});
        clip->AddOffsetKey(hips, (t + 0.25f) * T, {0, 0.0f, 0});
    }
    return clip;
}

std::shared_ptr<AnimationClip> MakeOpenDoor() {
    auto clip = Humanoid("OpenDoor", 1.0f, false);
    // Lean in and reach the handle with the right hand, then pull back with a step.
    Pose reach = Pose{}
                     .Offset({0, 0, 0.03f})
                     .Set(B::Chest, {8, 0, 0})
                     .Set(B::RightUpperArm, {-65, 0, 10})
                     .Set(B::RightLowerArm, {-15, 0, 0})
                     .Set(B::LeftUpperArm, {0, 0, -5})
                     .Set(B::LeftLowerArm, {-10, 0, 0});
    Pose grip = reach;
    grip.Set(B::RightUpperArm, {-65, 0, 12}).Set(B::RightLowerArm, {-20, 0, 0});
    Pose pulled = Pose{}
                      .Offset({0, 0, -0.06f})
                      .Set(B::Chest, {-2, 0, 0})
                      .Set(B::RightUpperArm, {-35, 0, 15})
                      .Set(B::RightLowerArm, {-60, 0, 0})
                      .Set(B::LeftUpperArm, {5, 0, -5})
                      .Set(B::LeftLowerArm, {-10, 0, 0})
                      .Set(B::LeftUpperLeg, {-8, 0, 0})
                      .Set(B::LeftLowerLeg, {10, 0, 0});
    Pose done = pulled;
    done.Offset({0, 0, -0.08f})
        .Set(B::Chest, {0, 0, 0})
        .Set(B::RightUpperArm, {-30, 0, 12})
        .Set(B::RightLowerArm, {-55, 0, 0});
    Key(*clip, 0.0f, kStand);
    Key(*clip, 0.35f, reach);
    Key(*clip, 0.55f, grip);
    Key(*clip, 0.85f, pulled);
    Key(*clip, 1.0f, done);
    return clip;
}

std::shared_ptr<AnimationClip> MakeExitCar() {
    auto clip = Humanoid("ExitCar", 1.5f, false);
    // Seated, left leg out through the door, duck under the roof, stand up.
    Span(*clip, 0.0f, Seated(), 0.45f, LegOutLeft());
    Span(*clip, 0.45f, LegOutLeft(), 0.95f, Crouched());
    Span(*clip, 0.95f, Crouched(), 1.5f, kStand);
    return clip;
}

std::shared_ptr<AnimationClip> MakeSit() {
    auto clip = Humanoid("Sit", 3.0f, true);
    Pose breathIn = Seated();
    breathIn.Set(B::Chest, {1.5f, 0, 0}).Set(B::Head, {3, 2, 0});
    Key(*clip, 0.0f, Seated());
    Key(*clip, 1.5f, breathIn);
    return clip;
}

std::shared_ptr<AnimationClip> MakeSitCar() {
    auto clip = Humanoid("sitCar", 1.2f, false);
    // Standing at the open door, duck in and settle on the seat; ends in the Sit pose.
    Span(*clip, 0.0f, kStand, 0.5f, Crouched());
    Span(*clip, 0.5f, Crouched(), 1.2f, Seated());
    return clip;
}

std::shared_ptr<AnimationClip> MakeOutOfCar() {
    auto clip = Humanoid("outofcar", 1.4f, false);
    // A rear passenger leaves through the right door: right leg out, duck, stand.
    Span(*clip, 0.0f, Seated(), 0.4f, LegOutLeft().Mirrored());
    Span(*clip, 0.4f, LegOutLeft().Mirrored(), 0.9f, Crouched());
    Span(*clip, 0.9f, Crouched(), 1.4f, kStand);
    return clip;
}

// --- doors ---------------------------------------------------------------------
constexpr float kDoorOpenDegrees = 70.0f;

std::shared_ptr<AnimationClip> MakeRearDoorOut() {
    // The rear right door opens, stays open while the passenger climbs out, and closes.
    auto clip = std::make_shared<AnimationClip>("rightdoorout", 2.0f, false);
    for (auto [t, deg] : {std::pair{0.0f, 0.0f},
                          {0.4f, -kDoorOpenDegrees},
                          {1.5f, -kDoorOpenDegrees},
                          {1.85f, -6.0f},
                          {2.0f, 0.0f}})
        clip->AddRotationKey("", t, Quaternion::AngleAxis(deg, Vector3::up()));
    return clip;
}

const std::map<std::string, std::shared_ptr<const AnimationClip>>& Library() {
    static const auto clips = [] {
        std::map<std::string, std::shared_ptr<const AnimationClip>> m;
        auto add = [&m](std::shared_ptr<AnimationClip> c) { m[c->name()] = std::move(c); };
        add(MakeIdle());
        add(MakeWave());
        add(MakeWalk("walk"));
        add(MakeOpenDoor());
        add(MakeExitCar());
        add(MakeSit());
        add(MakeWalk("idletocar"));
        add(MakeSitCar());
        add(MakeOutOfCar());
        add(AnimationClipLibrary::MakeDoorSwing("DoorOpen", 0.0f, kDoorOpenDegrees, 0.6f));
        add(AnimationClipLibrary::MakeDoorSwing("DoorClose", kDoorOpenDegrees, 0.0f, 0.5f));
        add(AnimationClipLibrary::MakeDoorSwing("DoorOpenRight", 0.0f, -kDoorOpenDegrees, 0.6f));
        add(AnimationClipLibrary::MakeDoorSwing("DoorCloseRight", -kDoorOpenDegrees, 0.0f, 0.5f));
        add(MakeRearDoorOut());
        return m;
    }();
    return clips;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClipLibrary::Get(const std::string& name) {
    const auto& lib = Library();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second;
    Debug::LogWarning("AnimationClipLibrary: no clip named '" + name + "'");
    return nullptr;
}

const std::vector<std::string>& AnimationClipLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, clip] : Library()) n.push_back(name);
        return n;
    }();
    return names;
}

std::shared_ptr<AnimationClip> AnimationClipLibrary::MakeDoorSwing(const std::string& name, float fromDegrees,
                                                                   float toDegrees, float seconds) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, false);
    // Fast at first and settling at the end, as a door pushed once and let go.
    const float len = clip->length();
    for (auto [f, s] : {std::pair{0.0f, 0.0f}, {0.4f, 0.7f}, {0.75f, 0.96f}, {1.0f, 1.0f}})
        clip->AddRotationKey(
            "", f * len,
            Quaternion::AngleAxis(Mathf::LerpUnclamped(fromDegrees, toDegrees, s), Vector3::up()));
    return clip;
}

}  // namespace engine
