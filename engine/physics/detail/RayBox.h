#pragma once
// Exact ray tests that bypass Bullet's general ones where those are slow or
// imprecise: boxes (Bullet's iterative convex ray test misses rays or lands
// centimetres off on large boxes such as a ground slab) and static triangle
// meshes for short steep rays (see MeshGrid). Ray queries and wheel rays try
// these in their broadphase test and let Bullet handle what they decline.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

struct ObjectTag;

// True when `obj` has a box shape (RayBox applies).
inline bool IsBox(const btCollisionObject* obj) {
    return obj->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// The ray from `from` to `to` against a box object: the hit fraction along the
// ray and the world normal of the face it enters. No hit for a ray that starts
// inside (as for every other convex shape).
bool RayBox(const btCollisionObject& obj, const btVector3& from, const btVector3& to, btScalar& fraction,
            btVector3& normal);

// The ray against a static mesh collider through its grid. False when it
// declines (not a mesh collider, or a ray the grid does not answer); otherwise
// true, with `hit` telling whether it hit.
bool RayMesh(const btCollisionObject& obj, const ObjectTag* tag, const btVector3& from, const btVector3& to,
             bool& hit, btScalar& fraction, btVector3& normal, int& triangle);

// Either of the above: false when neither applies (Bullet must test the object).
bool RayShortcut(const btCollisionObject& obj, const ObjectTag* tag, const btVector3& from,
                 const btVector3& to, bool& hit, btScalar& fraction, btVector3& normal, int& triangle);

}  // namespace engine::detail
