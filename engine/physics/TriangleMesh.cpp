/*
 * Turns raw vertex and index arrays into an immutable mesh whose remaining triangles refer to
 * existing, finite vertices. Create is the way in: it filters the triangles, computes the bounds
 * and hands out a shared pointer to const. The collision data is left for shapeCache to create on
 * demand.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/physics/detail/MeshShapeCache.h"

namespace engine {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Defined here because destroying cache_ needs the complete MeshShapeCache, which the header
// merely declares.
TriangleMesh::~TriangleMesh() = default;

std::shared_ptr<const TriangleMesh> TriangleMesh::Create(std::vector<Vector3> vertices,
                                                         std::vector<uint32_t> indices, std::string name) {
    // The constructor is private, so make_shared could not call it.
    auto mesh = std::shared_ptr<TriangleMesh>(new TriangleMesh());
    mesh->name_ = std::move(name);
    size_t dropped = 0;
    if (indices.size() % 3 != 0) {
        Debug::LogWarning("Physics: mesh '" + mesh->name_ + "' has " + std::to_string(indices.size()) +
                          " indices, not a multiple of 3; the last " + std::to_string(indices.size() % 3) +
                          " are ignored");
        // With 8 indices the last 2 go and 6 remain, two whole triangles.
        indices.resize(indices.size() - indices.size() % 3);
    }
    // Bullet indexes with signed ints; anything beyond that range cannot be addressed anyway.
    const size_t limit =
        std::min<size_t>(vertices.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    mesh->indices_.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        bool ok = true;
        // The range test must stay ahead of the vertex lookup, as && stops there for a bad index.
        for (size_t k = 0; k < 3; ++k) ok = ok && indices[t + k] < limit && Finite(vertices[indices[t + k]]);
        if (!ok) {
            ++dropped;
            continue;
        }
        for (size_t k = 0; k < 3; ++k) mesh->indices_.push_back(static_cast<int32_t>(indices[t + k]));
    }
    if (dropped > 0)
        Debug::LogWarning("Physics: mesh '" + mesh->name_ + "': dropped " + std::to_string(dropped) +
                          " triangles with out-of-range indices or non-finite vertices");
    bool first = true;
    for (Vector3& v : vertices) {
        if (!Finite(v)) {
            // Replaced, not erased, since erasing would shift the vertices that the kept indices
            // point to.
            v = Vector3::zero();  // no triangle refers to it any more
            continue;
        }
        // Starts from the first finite vertex; starting from zero would stretch a mesh spanning x
        // 5 to 8 down to 0. Finite vertices that no triangle uses count as well.
        mesh->boundsMin_ = first ? v : Vector3::Min(mesh->boundsMin_, v);
        mesh->boundsMax_ = first ? v : Vector3::Max(mesh->boundsMax_, v);
        first = false;
    }
    mesh->vertices_ = std::move(vertices);
    return mesh;
}

detail::MeshShapeCache& TriangleMesh::shapeCache() const {
    if (!cache_) cache_ = std::make_unique<detail::MeshShapeCache>();
    return *cache_;
}

}  // namespace engine
