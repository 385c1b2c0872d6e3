#include "engine/ui/detail/UiAtlas.h"

#include "engine/core/Debug.h"

namespace engine::detail {

namespace {
constexpr int kSize = 2048;
constexpr int kPad = 2;  // linear filtering must not pick up a neighbour
}  // namespace

UiAtlas& UiAtlas::Get() {
    static auto* atlas = new UiAtlas();  // never destroyed: textures outlive every canvas
    return *atlas;
}

UiAtlas::UiAtlas() : texture_(std::make_shared<Texture>(kSize, kSize, Color(1, 1, 1, 0), "UiAtlas")) {
    // A small opaque white block at the origin: untextured quads sample it.
    texture_->FillRect(0, 0, 4, 4, Color::white());
    cursorX_ = 4 + kPad;
    rowHeight_ = 4;
}

bool UiAtlas::Allocate(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > kSize - kPad || h > kSize - kPad) return false;
    if (cursorX_ + w + kPad > kSize) {
        cursorX_ = 0;
        cursorY_ += rowHeight_ + kPad;
        rowHeight_ = 0;
    }
    if (cursorY_ + h + kPad > kSize) {
        if (!warned_) Debug::LogWarning("UI: the interface atlas is full; further glyphs are not drawn");
        warned_ = true;
        return false;
    }
    x = cursorX_;
    y = cursorY_;
    cursorX_ += w + kPad;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

}  // namespace engine::detail
