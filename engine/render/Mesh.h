#pragma once
// Triangle mesh in the renderer's vertex format: positions, normals, vertex
// colours and texture coordinates, 32-bit indices. Built in code (MeshBuilder),
// shared between renderers through std::shared_ptr; the GPU copy is made lazily
// on first draw and refreshed after MarkChanged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Aabb.h"
#include "engine/render/Color.h"

namespace engine {

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex; missing ones read as up
    std::vector<uint32_t> colors;  // RGBA8 per vertex (Color::ToRGBA8); missing ones read as white
    std::vector<Vector2> uv;       // missing ones read as (0, 0)
    std::vector<uint32_t> triangles;

    // Call after editing the arrays: recomputes the bounds and schedules a GPU upload.
    void MarkChanged();
    const Aabb& bounds() const { return bounds_; }
    size_t triangleCount() const { return triangles.size() / 3; }
    // Drops indices that point past the vertex array (bad content never reaches the GPU).
    bool Validate();

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

private:
    uint64_t id_;
    uint64_t version_ = 1;
    Aabb bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
