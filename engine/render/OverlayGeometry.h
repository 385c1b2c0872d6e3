#pragma once
// Two-dimensional triangles in pixels (origin bottom-left) with texture
// coordinates and colours: what an interface canvas hands the renderer each
// frame. Consecutive triangles on the same texture become one draw call.
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct OverlayVertex {
    float x, y;  // pixels
    float u, v;
    uint32_t color;  // RGBA8
};

class OverlayGeometry {
public:
    struct Draw {
        const Texture* texture;  // null: plain colour
        uint32_t firstIndex, indexCount;
    };

    void Clear();
    // Starts a run of triangles on `texture`; keeps the current run if it is the same.
    void SetTexture(const Texture* texture);
    uint32_t AddVertex(Vector2 p, Vector2 uv, uint32_t color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners counter-clockwise from bottom-left.
    void AddQuad(const Vector2 p[4], const Vector2 uv[4], uint32_t color);

    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Draw>& draws() const { return draws_; }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<OverlayVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Draw> draws_;
    const Texture* texture_ = nullptr;
    bool started_ = false;
};

}  // namespace engine
