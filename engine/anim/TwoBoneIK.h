#pragma once
// Analytic two-bone limb solver (upper segment, lower segment, end effector),
// used by the Animator's IK pass on arms and legs. Stateless: it rotates the
// two upper transforms in place so the end's origin lands on the target.
#include "engine/core/Transform.h"

namespace engine {

class TwoBoneIK {
public:
    struct Chain {
        Transform* upper = nullptr;  // shoulder / hip joint
        Transform* lower = nullptr;  // elbow / knee
        Transform* end = nullptr;    // wrist / ankle
    };

    // Moves the end toward Lerp(current end, target, weight) exactly when that
    // point is within reach; beyond reach the limb straightens and points at it,
    // inside the shortest reach it folds as far as it can. The bend plane contains
    // `pole` (a world direction from the upper joint the middle joint should point
    // to): with `poleIsHint` only the pole decides; otherwise the limb keeps its
    // current bend and the pole only settles a limb that is (nearly) straight.
    // Returns false (and changes nothing) for a broken chain, zero-length
    // segments or a non-finite target or weight.
    static bool Solve(const Chain& chain, const Vector3& target, float weight, const Vector3& pole,
                      bool poleIsHint);
    // The shortest rotation taking direction `from` to `to`, accurate for tiny angles.
    static Quaternion RotationBetween(const Vector3& from, const Vector3& to);
};

}  // namespace engine
