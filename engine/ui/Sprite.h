#pragma once
// A region of a texture drawn by an Image: the interface's code-drawn icons and
// panels (SpriteLibrary) live in one shared atlas so a screen draws in a few
// calls. `border` (pixels: left, bottom, right, top) marks the stretchable
// centre for sliced drawing; one sprite pixel is one canvas unit.
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

namespace detail {
struct SpriteCoverage;
}

struct Sprite {
    std::string name;
    TexturePtr texture;
    float x = 0, y = 0, width = 0, height = 0;  // pixels in the texture, origin bottom-left
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    Vector2 UvAt(float px, float py) const {
        float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
        float th = texture ? static_cast<float>(texture->height()) : 1.0f;
        return {(x + px) / tw, (y + py) / th};
    }
    bool sliced() const { return borderLeft + borderRight + borderTop + borderBottom > 0; }

    // Which parts an Image samples and which it fills plain: worked out from the
    // texels the first time an Image draws the sprite, as they do not change after.
    std::shared_ptr<const detail::SpriteCoverage> coverage;
};

}  // namespace engine
