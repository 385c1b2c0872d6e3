#pragma once
// Which parts of a sprite an Image must sample and which it can fill with a
// plain colour or leave out: worked out once from the sprite's texels (the
// first time an Image draws it) and kept with the sprite. On a software
// rasteriser a sampled, blended pixel costs about twice a plain one, and most of
// the interface is the uniform inside of panels, buttons and discs.
// Everything is in sprite texels, origin bottom-left; the limits keep a margin
// of the linear filter's reach, so the picture is the one sampling would give.
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {
struct Sprite;
}

namespace engine::detail {

struct SpriteCoverage {
    bool uniformCentre = false;  // the sprite's middle (the sliced centre cell) is all one texel value
    uint32_t centreColor = 0;    // that value, RGBA8

    // Sliced: texels from the outer edge (left, bottom, right, top) that stay
    // sampled; the rest of each edge cell up to the border is centreColor.
    float rim[4] = {0, 0, 0, 0};

    // Simple: rectangles that together cover every texel the filter can see;
    // `plain` ones are all centreColor, `sampled` ones the rest.
    struct Rect {
        Vector2 min, max;
    };
    std::vector<Rect> plain, sampled;
    bool trimmed = false;  // the pieces leave something out or fill something plain

    static SpriteCoverage Of(const Sprite& sprite);
};

}  // namespace engine::detail
