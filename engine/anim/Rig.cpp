#include "engine/anim/Rig.h"

#include "engine/anim/Animator.h"

namespace engine {
namespace {

void Collect(Transform* t, Rig& rig) {
    // A nested object with its own Animator (a passenger seated in an animated car)
    // is another character: its bones are not ours.
    if (t->gameObject()->GetComponent<Animator>()) return;
    if (auto bone = HumanBoneFromName(t->gameObject()->name()); bone && !rig.GetBone(*bone))
        rig.SetBone(*bone, t);
    for (Transform* child : t->children()) Collect(child, rig);
}

}  // namespace

Rig Rig::FromHierarchy(GameObject* root) {
    Rig rig;
    if (!root) return rig;
    rig.SetRoot(root);
    for (Transform* child : root->transform()->children()) Collect(child, rig);
    return rig;
}

Transform* Rig::GetBone(HumanBone bone) const {
    int i = static_cast<int>(bone);
    return (i >= 0 && i < kHumanBoneCount) ? bones_[i].get() : nullptr;
}

void Rig::SetBone(HumanBone bone, Transform* transform) {
    int i = static_cast<int>(bone);
    if (i >= 0 && i < kHumanBoneCount) bones_[i] = Ref<Transform>(transform);
}

bool Rig::complete() const { return boneCount() == kHumanBoneCount; }

int Rig::boneCount() const {
    int n = 0;
    for (const auto& b : bones_) n += b ? 1 : 0;
    return n;
}

}  // namespace engine
