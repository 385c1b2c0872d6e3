/*
 * Holds a mesh's identity, bounds and change counter, and filters out triangles with bad indices.
 * The id is taken at construction and released on destruction.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Debug.h"
#include "engine/render/detail/ResourceIds.h"

namespace engine {

Mesh::Mesh(std::string n) : name(std::move(n)), id_(detail::NextResourceId()) {}

Mesh::~Mesh() { detail::ReleaseMeshId(id_); }

void Mesh::MarkChanged() {
    // Starting from an empty box lets the bounds shrink after vertices are removed.
    bounds_ = {};
    for (const Vector3& v : vertices) bounds_.Encapsulate(v);
    ++version_;
}

bool Mesh::Validate() {
    const size_t n = vertices.size();
    bool ok = triangles.size() % 3 == 0;
    std::vector<uint32_t> kept;
    kept.reserve(triangles.size());
    // Adding to i avoids unsigned wraparound on short lists. With 7 indices, two triangles are
    // examined and the leftover index is dropped.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] < n && triangles[i + 1] < n && triangles[i + 2] < n) {
            kept.insert(kept.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
        } else {
            ok = false;
        }
    }
    if (!ok) {
        Debug::LogWarning("Render: mesh '" + name + "' had indices outside its " + std::to_string(n) +
                          " vertices; those triangles were dropped");
        triangles.swap(kept);
        MarkChanged();
    }
    return ok;
}

}  // namespace engine
