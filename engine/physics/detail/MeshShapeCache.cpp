/*
 * Builds Bullet's tree and the ray grid on demand, independently of each other, and keeps them, so
 * later calls ignore the mesh argument.
 */
#include "engine/physics/detail/MeshShapeCache.h"

#include "engine/physics/TriangleMesh.h"

namespace engine::detail {

btBvhTriangleMeshShape* MeshShapeCache::Bvh(const TriangleMesh& mesh) {
    if (bvh) return bvh.get();
    if (mesh.triangleCount() == 0) return nullptr;
    // Bullet keeps a pointer to this array instead of copying it, so packed must not be resized
    // once the view exists.
    packed.clear();
    packed.reserve(mesh.vertices().size() * 3);
    for (const Vector3& v : mesh.vertices()) {
        packed.push_back(v.x);
        packed.push_back(v.y);
        packed.push_back(v.z);
    }
    // Bullet reads the mesh's own index array in place; the mesh outlives this cache.
    view = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh.triangleCount()), const_cast<int*>(mesh.indices().data()), 3 * sizeof(int),
        static_cast<int>(mesh.vertices().size()), packed.data(), 3 * sizeof(btScalar));
    bvh = std::make_unique<btBvhTriangleMeshShape>(view.get(), true, true);
    bvh->setMargin(0.01f);
    return bvh.get();
}

// An empty mesh still gets a grid, one that reports a miss for any ray.
const MeshGrid& MeshShapeCache::Grid(const TriangleMesh& mesh) {
    if (!grid) grid = std::make_unique<MeshGrid>(mesh);
    return *grid;
}

}  // namespace engine::detail
