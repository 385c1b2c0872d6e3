#pragma once
// The Bullet side of a TriangleMesh: a vertex/index view over the mesh's own
// arrays, the BVH built over it and the ground-plan grid for short rays.
// Built on first use and shared by every collider of the mesh.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

#include "engine/physics/detail/MeshGrid.h"

namespace engine {
class TriangleMesh;
}

namespace engine::detail {

struct MeshShapeCache {
    std::vector<btScalar> packed;  // x, y, z per vertex, as Bullet reads them
    std::unique_ptr<btTriangleIndexVertexArray> view;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    std::unique_ptr<MeshGrid> grid;

    // Null when the mesh has no triangles.
    btBvhTriangleMeshShape* Bvh(const TriangleMesh& mesh);
    const MeshGrid& Grid(const TriangleMesh& mesh);
};

}  // namespace engine::detail
