#pragma once
// The overlap test for trigger pairs. Bullet's contact generation computes
// penetration depths, which for a shape deep inside a trigger volume is the
// slowest case of all, and a trigger never needs them. Convex shapes get a
// plain GJK distance test instead; only pairs with a triangle mesh go through
// Bullet's contact test.
#include <btBulletDynamicsCommon.h>

#include <functional>

namespace engine::detail {

// Calls `found(childA, childB)` for every overlapping pair of parts of the
// two objects (child indices of compounds, -1 for a plain shape).
void FindTriggerOverlaps(btCollisionWorld& world, const btCollisionObject* a, const btCollisionObject* b,
                         const std::function<void(int childA, int childB)>& found);

// True when two convex shapes at these poses overlap (margins included).
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb);

}  // namespace engine::detail
