#pragma once
// A triangle-mesh collider. Concave meshes are static geometry (roads, kerbs,
// buildings) and share one acceleration structure per TriangleMesh; a body can
// use a mesh only as its convex hull (SetConvex(true)).
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    // Builds (and validates) a mesh of its own from raw arrays.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    detail::ShapeDesc Describe() const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
