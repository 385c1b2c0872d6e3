/*
 * Two tables indexed by the HumanBone value give each bone its object name and its parent. Both
 * must keep the order of the enum, since nothing but position ties an entry to its bone.
 */
#include "engine/anim/HumanBone.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

// For example, entry 5 (LeftUpperArm) holds Chest, so the arms hang from the chest and not from
// the neck.
constexpr std::array<HumanBone, kHumanBoneCount> kParents = {
    HumanBone::Hips,          HumanBone::Hips,          HumanBone::Spine,         HumanBone::Chest,
    HumanBone::Neck,          HumanBone::Chest,         HumanBone::LeftUpperArm,  HumanBone::LeftLowerArm,
    HumanBone::Chest,         HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::Hips,
    HumanBone::LeftUpperLeg,  HumanBone::LeftLowerLeg,  HumanBone::Hips,          HumanBone::RightUpperLeg,
    HumanBone::RightLowerLeg,
};

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    int i = static_cast<int>(bone);
    // A value cast from outside the enum gives an empty name instead of reading past the table.
    return (i >= 0 && i < kHumanBoneCount) ? kNames[i] : std::string_view{};
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[i] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

HumanBone HumanBoneParent(HumanBone bone) {
    int i = static_cast<int>(bone);
    return (i >= 0 && i < kHumanBoneCount) ? kParents[i] : HumanBone::Hips;
}

}  // namespace engine
