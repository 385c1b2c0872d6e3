/*
 * Answers rays by moving them into the shape's own space, where a box is axis-aligned and a mesh
 * matches its grid. RayShortcut picks the test by shape type. Fraction and normal are written only
 * on a hit, so callers must look at the result first.
 */
#include "engine/physics/detail/RayBox.h"

#include <cmath>

#include "engine/physics/TriangleMesh.h"
#include "engine/physics/detail/MeshShapeCache.h"
#include "engine/physics/detail/Records.h"

namespace engine::detail {

bool RayBox(const btCollisionObject& obj, const btVector3& from, const btVector3& to, btScalar& fraction,
            btVector3& normal) {
    const auto* box = static_cast<const btBoxShape*>(obj.getCollisionShape());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform& world = obj.getWorldTransform();
    const btTransform local = world.inverse();
    const btVector3 a = local * from;
    const btVector3 d = local * to - a;
    // The ray is inside the box while it is between both planes of each axis, so the latest entry
    // and the earliest exit bound the overlap. With half extent 1, a start at x = -3 and d = 8,
    // that axis gives 0.25 to 0.5.
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // Such a ray never crosses this pair of planes, so the start alone decides and the
        // division is avoided.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;  // parallel and outside this slab
            continue;
        }
        btScalar t1 = (-half[i] - a[i]) / d[i];
        btScalar t2 = (half[i] - a[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = d[i] > 0 ? btScalar(-1) : btScalar(1);  // enters through the face against its direction
        }
        if (t2 < leave) leave = t2;
        if (enter > leave) return false;
    }
    // No entry plane lay ahead of the start; a start exactly on a face and heading inward ends
    // here as well.
    if (axis < 0) return false;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = enter;
    normal = world.getBasis() * n;
    return true;
}

bool RayMesh(const btCollisionObject& obj, const ObjectTag* tag, const btVector3& from, const btVector3& to,
             bool& hit, btScalar& fraction, btVector3& normal, int& triangle) {
    if (!tag || !tag->collider || !tag->collider->concave || !tag->collider->desc.mesh) return false;
    const ColliderRecord& c = *tag->collider;
    const TriangleMesh& mesh = *c.desc.mesh;
    // Into the mesh's own space: the object's pose, then its scale.
    const btTransform& world = obj.getWorldTransform();
    const btTransform local = world.inverse();
    const btVector3 scale(c.scale.x, c.scale.y, c.scale.z);
    // A flattened mesh has no inverse scale, so the ray is declined before the division.
    if (scale.x() == 0 || scale.y() == 0 || scale.z() == 0) return false;
    const btVector3 a = (local * from) / scale, b = (local * to) / scale;
    MeshGrid::Hit h;
    if (!mesh.shapeCache().Grid(mesh).Raycast(a, b, h, hit)) return false;
    if (hit) {
        // Moving and scaling keep proportions along a segment, so the mesh-space fraction holds in
        // world space unchanged.
        fraction = h.fraction;
        // With scale (2, 1, 1), the surface direction (1, -1, 0) becomes (2, -1, 0), and the
        // normal (1, 1, 0) must become (0.5, 1, 0) to stay perpendicular.
        normal = (world.getBasis() * (h.normal / scale)).normalized();  // normals take the inverse scale
        triangle = h.triangle;
    }
    return true;
}

bool RayShortcut(const btCollisionObject& obj, const ObjectTag* tag, const btVector3& from,
                 const btVector3& to, bool& hit, btScalar& fraction, btVector3& normal, int& triangle) {
    if (IsBox(&obj)) {
        // A box is always settled here, even on a miss, and has no triangle to report.
        triangle = -1;
        hit = RayBox(obj, from, to, fraction, normal);
        return true;
    }
    return RayMesh(obj, tag, from, to, hit, fraction, normal, triangle);
}

}  // namespace engine::detail
