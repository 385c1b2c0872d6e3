/*
 * Keeps an image as CPU pixels together with the range of rows that still has to be uploaded and a
 * version that grows with each marked change. Fill and FillRect mark their rows themselves, while
 * SetPixel only writes, so a caller must finish a run of SetPixel calls with MarkDirty. Render
 * targets hold no pixels, and the drawing calls ignore them.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/render/detail/ResourceIds.h"

namespace engine {

Texture::Texture(int width, int height, Color fill, std::string n)
    : Texture(width, height, false, std::move(n)) {
    Fill(fill);
}

Texture::Texture(int width, int height, bool renderTarget, std::string n)
    : name(std::move(n)),
      width_(std::clamp(width, 1, 4096)),
      height_(std::clamp(height, 1, 4096)),
      renderTarget_(renderTarget),
      id_(detail::NextResourceId()) {
    if (!renderTarget_) pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    dirtyBegin_ = 0;
    dirtyEnd_ = height_;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, std::string n) {
    return std::shared_ptr<Texture>(new Texture(width, height, true, std::move(n)));
}

Texture::~Texture() { detail::ReleaseTextureId(id_); }

void Texture::SetPixel(int x, int y, Color c) {
    if (renderTarget_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c.ToRGBA8();
}

Color Texture::GetPixel(int x, int y) const {
    if (renderTarget_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return Color::FromRGBA8(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void Texture::Fill(Color c) {
    if (renderTarget_) return;
    std::fill(pixels_.begin(), pixels_.end(), c.ToRGBA8());
    MarkDirty();
}

void Texture::FillRect(int x, int y, int w, int h, Color c) {
    if (renderTarget_) return;
    // Clips to the image: x = -3 with w = 5 fills columns 0 and 1. A rectangle fully outside gives
    // an empty range, which the loops and MarkDirty both ignore.
    int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    uint32_t v = c.ToRGBA8();
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) pixels_[static_cast<size_t>(yy) * width_ + xx] = v;
    MarkDirty(y0, y1);
}

void Texture::MarkDirty(int y0, int y1) {
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    if (y1 <= y0) return;
    // Keeps one range that covers all changes: rows 0-10 and then 50-60 become 0-60. ClearDirty
    // leaves begin at the height and end at 0, so the next change sets both ends.
    dirtyBegin_ = std::min(dirtyBegin_, y0);
    dirtyEnd_ = std::max(dirtyEnd_, y1);
    ++version_;
}

}  // namespace engine
