#pragma once
// Builds the bone objects of a person under a character's root, in code: hips,
// a three-part trunk, neck and head, and two-segment arms and legs ending in
// hands and feet. Content's character templates call it once per character;
// the Animator then poses the bones. The root stays at the soles, facing +Z.
#include <vector>

#include "engine/anim/HumanoidProportions.h"
#include "engine/anim/Rig.h"
#include "engine/anim/RigVisualHint.h"

namespace engine {

class HumanoidRig {
public:
    // Creates the bone objects as descendants of `root`, named after HumanBoneName,
    // every local rotation identity (limbs hanging straight, the rest pose clips
    // rotate from). Bad proportions are logged and the default 1.75 m person is
    // built instead; a null root is logged and gives an empty rig.
    static Rig Build(GameObject* root, const HumanoidProportions& proportions = {});
    // One suggested shape per bone for these proportions (same fallback as Build).
    static std::vector<RigVisualHint> VisualHints(const HumanoidProportions& proportions = {});
};

}  // namespace engine
