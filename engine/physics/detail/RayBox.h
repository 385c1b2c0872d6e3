#pragma once
// Exact ray test against a box collision object. Bullet's general convex ray
// test works by iteration and, on large boxes such as a ground slab, misses
// rays or lands centimetres off; ray queries and wheel rays use this instead.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// True when `obj` has a box shape (RayBox applies).
inline bool IsBox(const btCollisionObject* obj) {
    return obj->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// The ray from `from` to `to` against a box object: the hit fraction along the
// ray and the world normal of the face it enters. No hit for a ray that starts
// inside (as for every other convex shape).
bool RayBox(const btCollisionObject& obj, const btVector3& from, const btVector3& to, btScalar& fraction,
            btVector3& normal);

}  // namespace engine::detail
