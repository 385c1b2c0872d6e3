#pragma once
// The four limb ends a humanoid Animator can pull toward a target in its IK pass.
namespace engine {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

inline constexpr int kAvatarIKGoalCount = 4;

}  // namespace engine
