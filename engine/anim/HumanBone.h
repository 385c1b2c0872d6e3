#pragma once
// Bone ids of the humanoid rig and the object names that carry them. The names
// are the contract between the rig builder, the animator (clips address bones
// by object name) and the renderer (which attaches a shape to each bone object).
#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::RightFoot) + 1;

// Object name of a bone ("Hips", "LeftUpperArm", ...).
std::string_view HumanBoneName(HumanBone bone);
// The bone an object name stands for, if any (exact, case-sensitive match).
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
// The bone this one hangs from; Hips has none and returns itself.
HumanBone HumanBoneParent(HumanBone bone);

}  // namespace engine
