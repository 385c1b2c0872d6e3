#pragma once
// A suggested shape for one bone of a built humanoid: the renderer's character
// builder attaches a box or capsule of this size to the bone object, so the
// body follows the animation. Sizes are full extents in metres, in the bone's
// local space (at rest the limbs hang along -Y, the trunk rises along +Y).
#include "engine/anim/HumanBone.h"
#include "engine/core/Vector3.h"

namespace engine {

struct RigVisualHint {
    enum class Shape { Box, Capsule };
    HumanBone bone = HumanBone::Hips;
    Shape shape = Shape::Box;
    Vector3 centre;  // centre of the shape, from the bone's origin (metres, bone space)
    Vector3 size;    // full extents along the bone's X, Y and Z (metres)
};

}  // namespace engine
