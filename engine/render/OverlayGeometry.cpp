#include "engine/render/OverlayGeometry.h"

namespace engine {

void OverlayGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    texture_ = nullptr;
    started_ = false;
}

void OverlayGeometry::SetTexture(const Texture* texture) {
    if (started_ && texture == texture_) return;
    texture_ = texture;
    started_ = true;
    draws_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0});
}

uint32_t OverlayGeometry::AddVertex(Vector2 p, Vector2 uv, uint32_t color) {
    vertices_.push_back({p.x, p.y, uv.x, uv.y, color});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void OverlayGeometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (!started_) SetTexture(nullptr);
    indices_.insert(indices_.end(), {a, b, c});
    draws_.back().indexCount += 3;
}

void OverlayGeometry::AddQuad(const Vector2 p[4], const Vector2 uv[4], uint32_t color) {
    uint32_t a = AddVertex(p[0], uv[0], color), b = AddVertex(p[1], uv[1], color);
    uint32_t c = AddVertex(p[2], uv[2], color), d = AddVertex(p[3], uv[3], color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace engine
