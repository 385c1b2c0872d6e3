#pragma once
// The Bullet side of a TriangleMesh: a vertex/index view over the mesh's own
// arrays and the BVH built over it. Built on first use and shared by every
// collider of the mesh.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

namespace engine {
class TriangleMesh;
}

namespace engine::detail {

struct MeshShapeCache {
    std::vector<btScalar> packed;  // x, y, z per vertex, as Bullet reads them
    std::unique_ptr<btTriangleIndexVertexArray> view;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;

    // Null when the mesh has no triangles.
    btBvhTriangleMeshShape* Bvh(const TriangleMesh& mesh);
};

}  // namespace engine::detail
