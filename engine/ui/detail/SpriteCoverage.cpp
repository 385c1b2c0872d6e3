#include "engine/ui/detail/SpriteCoverage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Sprite.h"

namespace engine::detail {
namespace {

// How far (texels) a linearly filtered sample reaches from the point sampled: the
// four texels around it have centres within one texel along each axis.
constexpr float kReach = 1.5f;

struct Texels {
    const uint32_t* pixels;
    int stride, x0, y0, w, h;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y0 + y) * stride + (x0 + x)]; }
    // Every texel of columns [xa, xb) and rows [ya, yb) equals v.
    bool Uniform(int xa, int xb, int ya, int yb, uint32_t v) const {
        for (int y = std::max(ya, 0); y < std::min(yb, h); ++y)
            for (int x = std::max(xa, 0); x < std::min(xb, w); ++x)
                if (At(x, y) != v) return false;
        return true;
    }
};

// Sliced: how deep from each edge the edge cells differ from the centre colour.
void SlicedRims(const Sprite& s, const Texels& t, SpriteCoverage& c) {
    const int bl = static_cast<int>(std::floor(s.borderLeft)),
              bb = static_cast<int>(std::floor(s.borderBottom));
    const int br = t.w - static_cast<int>(std::ceil(t.w - s.borderRight));
    const int bt = t.h - static_cast<int>(std::ceil(t.h - s.borderTop));
    c.uniformCentre = bl + br < t.w && bb + bt < t.h && t.Uniform(bl, t.w - br, bb, t.h - bt, c.centreColor);
    if (!c.uniformCentre) return;
    // The first column (row) from the outside after which the edge cell is all centre colour.
    auto depth = [&](int border, auto uniformLine) {
        int d = border;
        while (d > 0 && uniformLine(d - 1)) --d;
        return static_cast<float>(d) + 1.0f;  // one texel more: the filter reaches half a texel in
    };
    const uint32_t v = c.centreColor;
    c.rim[0] = depth(bl, [&](int x) { return t.Uniform(x, x + 1, bb, t.h - bt, v); });
    c.rim[1] = depth(bb, [&](int y) { return t.Uniform(bl, t.w - br, y, y + 1, v); });
    c.rim[2] = depth(br, [&](int x) { return t.Uniform(t.w - 1 - x, t.w - x, bb, t.h - bt, v); });
    c.rim[3] = depth(bt, [&](int y) { return t.Uniform(bl, t.w - br, t.h - 1 - y, t.h - y, v); });
}

// Simple: the disc around the centre that holds every visible texel, and the
// disc inside which every texel is the centre colour.
void Discs(const Texels& t, SpriteCoverage& c) {
    const Vector2 centre{t.w * 0.5f, t.h * 0.5f};
    float outer = 0, inner = 1e9f;
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            const uint32_t v = t.At(x, y);
            const float r = (Vector2{x + 0.5f, y + 0.5f} - centre).magnitude();
            if ((v >> 24) != 0) outer = std::max(outer, r + kReach);
            if (v != c.centreColor) inner = std::min(inner, r - kReach);
        }
    // Only a large plain core pays for the extra triangles (leaving out the corners alone does not).
    if ((c.centreColor >> 24) != 255 || inner < 0.3f * std::min(t.w, t.h)) return;

    // Five axis-aligned rectangles, the rasteriser's cheapest shape (each further
    // triangle costs about what a few hundred sampled pixels do): the square
    // inscribed in the inner disc is plain; the strips beside it out to the outer
    // disc are sampled; the corners beyond the outer disc are left out.
    const float s = inner / std::sqrt(2.0f);
    const float a = std::sqrt(std::max(outer * outer - s * s, 0.0f));
    auto rect = [&](float x0, float y0, float x1, float y1) {
        x0 = std::max(centre.x + x0, 0.0f), x1 = std::min(centre.x + x1, static_cast<float>(t.w));
        y0 = std::max(centre.y + y0, 0.0f), y1 = std::min(centre.y + y1, static_cast<float>(t.h));
        return SpriteCoverage::Rect{{x0, y0}, {x1, y1}};
    };
    c.trimmed = true;
    c.plain.push_back(rect(-s, -s, s, s));
    c.sampled.push_back(rect(-a, s, a, outer));    // top
    c.sampled.push_back(rect(-a, -outer, a, -s));  // bottom
    c.sampled.push_back(rect(-outer, -s, -s, s));  // left
    c.sampled.push_back(rect(s, -s, outer, s));    // right
}

}  // namespace

SpriteCoverage SpriteCoverage::Of(const Sprite& s) {
    SpriteCoverage c;
    if (!s.texture || s.texture->isRenderTarget()) return c;
    const int x0 = static_cast<int>(std::lround(s.x)), y0 = static_cast<int>(std::lround(s.y));
    const int w = static_cast<int>(std::lround(s.width)), h = static_cast<int>(std::lround(s.height));
    if (w < 4 || h < 4 || x0 < 0 || y0 < 0 || x0 + w > s.texture->width() || y0 + h > s.texture->height())
        return c;
    const Texels t{s.texture->pixels(), s.texture->width(), x0, y0, w, h};
    c.centreColor = t.At(w / 2, h / 2);
    if (s.sliced())
        SlicedRims(s, t, c);
    else
        Discs(t, c);
    return c;
}

}  // namespace engine::detail
