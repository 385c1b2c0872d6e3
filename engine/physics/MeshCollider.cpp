/*
 * Holds a shared triangle mesh and a convex flag, and reports changes to either through
 * ShapeChanged.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    // Passes the object's name along with the arrays, then takes the shared path above.
    SetMesh(TriangleMesh::Create(std::move(vertices), std::move(indices), name()));
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

detail::ShapeDesc MeshCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Mesh;
    // Shares the mesh rather than copying its triangles; it may be null.
    d.mesh = mesh_;
    d.convex = convex_;
    return d;
}

}  // namespace engine
