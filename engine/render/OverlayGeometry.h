#pragma once
// Two-dimensional triangles in pixels (origin bottom-left) with texture
// coordinates and colours: what an interface canvas hands the renderer each
// frame. Triangles without a texture are plain colour (the renderer fills them
// without sampling, which a software rasteriser does at about half the cost).
// Each triangle joins the latest draw on its texture unless something added to
// a later draw overlaps it, so the picture is the same as drawing in the order
// given while a screen of panels, icons and text takes a few draw calls.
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
    // The texture of the triangles added next (null: plain colour).
    void SetTexture(const Texture* texture);
    uint32_t AddVertex(Vector2 p, Vector2 uv, uint32_t color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners counter-clockwise from bottom-left.
    void AddQuad(const Vector2 p[4], const Vector2 uv[4], uint32_t color);

    // Vertices in the order they were added.
    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    // Indices grouped by draw, and the draws in drawing order.
    const std::vector<uint32_t>& indices() const;
    const std::vector<Draw>& draws() const;
    bool empty() const { return triangles_ == 0; }

private:
    struct Box {
        float x0, y0, x1, y1;
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // A draw being gathered: its triangles and the boxes of the runs that went into it.
    struct Batch {
        const Texture* texture;
        std::vector<uint32_t> indices;
        std::vector<Box> boxes;
    };
    void Flatten() const;

    std::vector<OverlayVertex> vertices_;
    std::vector<Batch> batches_;
    size_t triangles_ = 0;
    const Texture* texture_ = nullptr;
    int runBatch_ = -1;  // the batch the current run's last triangle went to (-1: a new run)
    mutable std::vector<uint32_t> indices_;
    mutable std::vector<Draw> draws_;
    mutable bool flat_ = true;
};

}  // namespace engine
