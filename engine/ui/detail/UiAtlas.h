#pragma once
// The interface's shared RGBA atlas: code-drawn sprites first, then font glyphs
// as they are first used (white with coverage in alpha, so the text colour
// tints them). A shelf packer; when the atlas is full, new glyphs are skipped
// with one warning.
#include "engine/render/Texture.h"

namespace engine::detail {

class UiAtlas {
public:
    static UiAtlas& Get();
    const TexturePtr& texture() const { return texture_; }
    // A free w x h cell (with a guard border); false when full.
    bool Allocate(int w, int h, int& x, int& y);

private:
    UiAtlas();
    TexturePtr texture_;
    int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
    bool warned_ = false;
};

}  // namespace engine::detail
