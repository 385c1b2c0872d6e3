#pragma once
// Which Transform plays which humanoid bone. Made by HumanoidRig::Build, or
// found again later by bone names under a character's root (the Animator does
// that for its IK). Holds weak handles only: a destroyed bone reads as missing.
#include <array>

#include "engine/anim/HumanBone.h"
#include "engine/core/GameObject.h"

namespace engine {

class Rig {
public:
    Rig() = default;
    // Looks up every bone by its object name among the descendants of `root`
    // (depth first, first match), not entering objects with an Animator of their
    // own. Missing bones stay empty.
    static Rig FromHierarchy(GameObject* root);

    // The bone's transform, or null when absent or destroyed.
    Transform* GetBone(HumanBone bone) const;
    void SetBone(HumanBone bone, Transform* transform);
    // The object the rig belongs to (the character's root), or null.
    GameObject* root() const { return root_.get(); }
    void SetRoot(GameObject* root) { root_ = Ref<GameObject>(root); }
    // True when every bone is present.
    bool complete() const;
    int boneCount() const;

private:
    Ref<GameObject> root_;
    std::array<Ref<Transform>, kHumanBoneCount> bones_;
};

}  // namespace engine
