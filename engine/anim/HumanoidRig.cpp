/*
 * Turns body lengths into a tree of bone objects and into matching shapes to draw on them. Build
 * and VisualHints each replace invalid proportions with the defaults through the same check, so
 * bones and shapes agree when given the same input. Layout holds the joint offsets, and Build
 * walks that list once, creating each object under a parent it has already stored in the rig.
 */
#include "engine/anim/HumanoidRig.h"

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct BonePlacement {
    HumanBone bone;
    Vector3 offset;  // local position under the parent bone (metres)
};

HumanoidProportions Checked(const HumanoidProportions& p, const char* caller) {
    if (p.Valid()) return p;
    Debug::LogWarning(
        std::string("HumanoidRig.") + caller +
        ": proportions have a non-positive or non-finite length; using the default 1.75 m person");
    return {};
}

// Joint positions of the rest pose: straight limbs hanging along -Y, trunk up +Y.
std::vector<BonePlacement> Layout(const HumanoidProportions& p) {
    // Arms hang from the chest joint, so their height is measured from there: 0.22 - 0.04 = 0.18 m
    // by default.
    const float shoulderY = p.upperChest - p.shoulderDrop;
    const float sx = p.shoulderSpacing * 0.5f, hx = p.hipSpacing * 0.5f;
    return {
        {HumanBone::Hips, {0, p.hipsHeight(), 0}},
        {HumanBone::Spine, {0, p.spine, 0}},
        {HumanBone::Chest, {0, p.chest, 0}},
        {HumanBone::Neck, {0, p.upperChest, 0}},
        {HumanBone::Head, {0, p.neck, 0}},
        {HumanBone::LeftUpperArm, {-sx, shoulderY, 0}},
        {HumanBone::LeftLowerArm, {0, -p.upperArm, 0}},
        {HumanBone::LeftHand, {0, -p.lowerArm, 0}},
        {HumanBone::RightUpperArm, {sx, shoulderY, 0}},
        {HumanBone::RightLowerArm, {0, -p.upperArm, 0}},
        {HumanBone::RightHand, {0, -p.lowerArm, 0}},
        {HumanBone::LeftUpperLeg, {-hx, -p.pelvis, 0}},
        {HumanBone::LeftLowerLeg, {0, -p.upperLeg, 0}},
        {HumanBone::LeftFoot, {0, -p.lowerLeg, 0}},
        {HumanBone::RightUpperLeg, {hx, -p.pelvis, 0}},
        {HumanBone::RightLowerLeg, {0, -p.upperLeg, 0}},
        {HumanBone::RightFoot, {0, -p.lowerLeg, 0}},
    };
}

}  // namespace

Rig HumanoidRig::Build(GameObject* root, const HumanoidProportions& proportions) {
    Rig rig;
    if (!root) {
        Debug::LogWarning("HumanoidRig.Build: no root object; no bones built");
        return rig;
    }
    HumanoidProportions p = Checked(proportions, "Build");
    rig.SetRoot(root);
    // Layout lists every parent before its children, so the parent is always built already.
    for (const BonePlacement& place : Layout(p)) {
        // Hips counts as its own parent, so it needs this case: looking it up in the rig would
        // give null before it is built.
        GameObject* parent =
            place.bone == HumanBone::Hips ? root : rig.GetBone(HumanBoneParent(place.bone))->gameObject();
        GameObject* go = GameObject::Create(std::string(HumanBoneName(place.bone)), parent);
        go->transform()->SetLocalPosition(place.offset);
        rig.SetBone(place.bone, go->transform());
    }
    return rig;
}

std::vector<RigVisualHint> HumanoidRig::VisualHints(const HumanoidProportions& proportions) {
    HumanoidProportions p = Checked(proportions, "VisualHints");
    const float k = p.height() / 1.75f;  // thicknesses follow the overall size
    using S = RigVisualHint::Shape;
    // The centre lies half a length down the bone, so the capsule runs from this joint to the next
    // one.
    auto limb = [](HumanBone b, float length, float thickness) {
        return RigVisualHint{b, S::Capsule, {0, -length * 0.5f, 0}, {thickness, length, thickness}};
    };
    std::vector<RigVisualHint> hints = {
        {HumanBone::Hips,
         S::Box,
         {0, (p.spine - p.pelvis) * 0.5f, 0},
         {p.hipSpacing * 1.8f, p.spine + p.pelvis, 0.20f * k}},
        {HumanBone::Spine, S::Box, {0, p.chest * 0.5f, 0}, {p.shoulderSpacing * 0.78f, p.chest, 0.19f * k}},
        {HumanBone::Chest,
         S::Box,
         {0, p.upperChest * 0.5f, 0},
         {p.shoulderSpacing * 1.05f, p.upperChest, 0.21f * k}},
        {HumanBone::Neck, S::Capsule, {0, p.neck * 0.5f, 0}, {0.09f * k, p.neck + 0.02f * k, 0.09f * k}},
        {HumanBone::Head, S::Box, {0, p.head * 0.5f, 0.01f * k}, {0.17f * k, p.head, 0.20f * k}},
    };
    for (HumanBone side : {HumanBone::LeftUpperArm, HumanBone::RightUpperArm}) {
        // Adding 1 and 2 relies on the enum listing upper arm, lower arm and hand in a row; the
        // leg loop below needs the same of its bones.
        const int b = static_cast<int>(side);
        hints.push_back(limb(side, p.upperArm, 0.09f * k));
        hints.push_back(limb(static_cast<HumanBone>(b + 1), p.lowerArm, 0.075f * k));
        hints.push_back(
            {static_cast<HumanBone>(b + 2), S::Box, {0, -p.hand * 0.5f, 0}, {0.045f * k, p.hand, 0.09f * k}});
    }
    for (HumanBone side : {HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg}) {
        const int b = static_cast<int>(side);
        hints.push_back(limb(side, p.upperLeg, 0.14f * k));
        hints.push_back(limb(static_cast<HumanBone>(b + 1), p.lowerLeg, 0.11f * k));
        // The box fills the space from ankle to sole and sits forward of the ankle: with a 0.25 m
        // foot the centre is at z 0.075, so it runs from -0.05 at the heel to 0.20 at the toe.
        hints.push_back({static_cast<HumanBone>(b + 2),
                         S::Box,
                         {0, -p.ankleHeight * 0.5f, p.footLength * 0.3f},
                         {0.10f * k, p.ankleHeight, p.footLength}});
    }
    return hints;
}

}  // namespace engine
