/*
 * Collects interface triangles into batches by texture and flattens them on demand into one index
 * list with its draws. AddTriangle does the sorting: it searches the batches from newest to oldest
 * and opens a new one if none can take the triangle. Vertices stay in one shared array, so indices
 * need no shifting when batches are joined.
 */
#include "engine/render/OverlayGeometry.h"

#include <algorithm>

namespace engine {

void OverlayGeometry::Clear() {
    vertices_.clear();
    batches_.clear();
    triangles_ = 0;
    texture_ = nullptr;
    runBatch_ = -1;
    indices_.clear();
    draws_.clear();
    flat_ = true;
}

void OverlayGeometry::SetTexture(const Texture* texture) {
    texture_ = texture;
    // Even setting the same texture again starts a new run, and so a separate box.
    runBatch_ = -1;
}

uint32_t OverlayGeometry::AddVertex(Vector2 p, Vector2 uv, uint32_t color) {
    vertices_.push_back({p.x, p.y, uv.x, uv.y, color});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void OverlayGeometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const OverlayVertex &va = vertices_[a], &vb = vertices_[b], &vc = vertices_[c];
    const Box box{std::min({va.x, vb.x, vc.x}), std::min({va.y, vb.y, vc.y}), std::max({va.x, vb.x, vc.x}),
                  std::max({va.y, vb.y, vc.y})};
    // The latest batch on this texture that nothing after it overlaps.
    int target = -1;
    for (int i = static_cast<int>(batches_.size()) - 1; i >= 0; --i) {
        const Batch& batch = batches_[static_cast<size_t>(i)];
        if (batch.texture == texture_) {
            target = i;
            break;
        }
        // Moving the triangle to an older batch would draw it beneath this one, so an overlap ends
        // the search. Boxes that merely touch do not overlap.
        if (std::any_of(batch.boxes.begin(), batch.boxes.end(),
                        [&](const Box& o) { return o.Overlaps(box); }))
            break;
    }
    if (target < 0) {
        batches_.push_back({texture_, {}, {}});
        target = static_cast<int>(batches_.size()) - 1;
    }
    Batch& batch = batches_[static_cast<size_t>(target)];
    batch.indices.insert(batch.indices.end(), {a, b, c});
    // A run's triangles share one box while they stay in the same batch.
    if (runBatch_ == target && !batch.boxes.empty()) {
        // The grown box may cover gaps between the triangles; that can cost an extra draw but does
        // not change the picture.
        Box& run = batch.boxes.back();
        run = {std::min(run.x0, box.x0), std::min(run.y0, box.y0), std::max(run.x1, box.x1),
               std::max(run.y1, box.y1)};
    } else {
        batch.boxes.push_back(box);
    }
    runBatch_ = target;
    ++triangles_;
    flat_ = false;
}

void OverlayGeometry::AddQuad(const Vector2 p[4], const Vector2 uv[4], uint32_t color) {
    uint32_t a = AddVertex(p[0], uv[0], color), b = AddVertex(p[1], uv[1], color);
    uint32_t c = AddVertex(p[2], uv[2], color), d = AddVertex(p[3], uv[3], color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

const std::vector<uint32_t>& OverlayGeometry::indices() const {
    Flatten();
    return indices_;
}

const std::vector<OverlayGeometry::Draw>& OverlayGeometry::draws() const {
    Flatten();
    return draws_;
}

// Rebuilds the mutable caches only after a triangle was added, so references from indices() and
// draws() show new content after the next rebuild. Batches of 6 and 3 indices give draws (0, 6)
// and (6, 3).
void OverlayGeometry::Flatten() const {
    if (flat_) return;
    indices_.clear();
    draws_.clear();
    for (const Batch& b : batches_) {
        if (b.indices.empty()) continue;
        draws_.push_back(
            {b.texture, static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(b.indices.size())});
        indices_.insert(indices_.end(), b.indices.begin(), b.indices.end());
    }
    flat_ = true;
}

}  // namespace engine
