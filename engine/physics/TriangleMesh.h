#pragma once
// Immutable triangle soup for MeshColliders, shared by every collider that uses
// it (a city's merged road mesh is built once). Create validates the data at
// the load boundary: bad indices or non-finite vertices drop the affected
// triangles with one log line. The physics acceleration structure is built on
// first use and shared as well.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

namespace detail {
struct MeshShapeCache;
}

class TriangleMesh {
public:
    // Three indices per triangle into `vertices`. `name` only labels log lines.
    static std::shared_ptr<const TriangleMesh> Create(std::vector<Vector3> vertices,
                                                      std::vector<uint32_t> indices,
                                                      std::string name = "mesh");
    ~TriangleMesh();

    const std::string& name() const { return name_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

    // Physics internals: the shared acceleration structure, built on first use.
    detail::MeshShapeCache& shapeCache() const;

private:
    TriangleMesh() = default;
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<int32_t> indices_;
    Vector3 boundsMin_, boundsMax_;
    mutable std::unique_ptr<detail::MeshShapeCache> cache_;
};

}  // namespace engine
