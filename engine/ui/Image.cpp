/*
 * Turns an image's settings into textured or plain-coloured rectangles and triangles for the draw
 * context. Populate fits the rect to the sprite's aspect if asked, then takes one path: filled,
 * sliced, trimmed, or a single stretched rectangle. The sliced and trimmed paths use a
 * SpriteCoverage cached on the sprite, which tells them which areas have one texel colour and can
 * be drawn without a texture. DrawTrimmed reads that cache without building it, so CoverageOf must
 * have run first, as Populate's test ensures.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/detail/SpriteCoverage.h"
#include "engine/ui/detail/UiDraw.h"

namespace engine {
namespace {

struct Source {
    const Texture* texture;
    Vector2 uvMin, uvMax;
};

Source SourceOf(const Sprite* s, const Texture* raw) {
    // A sprite without a texture falls through to the raw texture, then to plain colour. A null
    // texture in the result means untextured drawing.
    if (s && s->texture) return {s->texture.get(), s->UvAt(0, 0), s->UvAt(s->width, s->height)};
    if (raw) return {raw, {0, 0}, {1, 1}};
    return {nullptr, {0, 0}, {0, 0}};  // plain colour
}

const detail::SpriteCoverage& CoverageOf(Sprite& s) {
    // Built on first use and kept on the sprite, so images sharing the sprite reuse it. It is not
    // rebuilt here while set: texels changed later go unnoticed until coverage is cleared.
    if (!s.coverage)
        s.coverage = std::make_shared<const detail::SpriteCoverage>(detail::SpriteCoverage::Of(s));
    return *s.coverage;
}

// The image's colour over the sprite's uniform texel value: what sampling would give there.
uint32_t PlainColor(uint32_t drawn, uint32_t texel) {
    return (Color::FromRGBA8(drawn) * Color::FromRGBA8(texel)).ToRGBA8();
}

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

void Image::SetFillAmount(float amount) {
    // std::clamp would pass not-a-number through, since both of its comparisons are false.
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetSprite(const std::string& name) { sprite = SpriteLibrary::Get(name); }

void Image::Populate(detail::UiDrawContext& ctx) {
    Vector2 min = ctx.frame.min, max = ctx.frame.max;
    if (preserveAspect && sprite && sprite->height > 0) {
        float want = sprite->width / sprite->height;
        Vector2 size = max - min;
        // A rect too wide for the sprite loses width, otherwise it loses height, and the result is
        // centred. A square sprite in a 200 by 100 rect has want = 1, so w = 100 and min.x moves
        // by 50. The floor avoids dividing by a zero height.
        if (size.x / std::max(size.y, 1e-3f) > want) {
            float w = size.y * want;
            min.x += (size.x - w) * 0.5f, max.x = min.x + w;
        } else {
            float h = size.x / want;
            min.y += (size.y - h) * 0.5f, max.y = min.y + h;
        }
    }
    const uint32_t c = drawColor().ToRGBA8();
    // Filled is tested first, so it ignores the sprite's borders. A Sliced image whose sprite is
    // not sliced falls through to the two Simple paths.
    if (type == ImageType::Filled) {
        DrawFilled(ctx, min, max, c);
    } else if (type == ImageType::Sliced && sprite && sprite->sliced()) {
        DrawSliced(ctx, min, max, c);
    } else if (sprite && sprite->texture && CoverageOf(*sprite).trimmed) {
        DrawTrimmed(ctx, min, max, c);
    } else {
        Source s = SourceOf(sprite.get(), texture.get());
        detail::AddRect(ctx, min, max, s.uvMin, s.uvMax, c, s.texture);
    }
}

void Image::DrawTrimmed(detail::UiDrawContext& ctx, Vector2 min, Vector2 max, uint32_t c) {
    const Sprite& s = *sprite;
    const detail::SpriteCoverage& cov = *s.coverage;
    // Maps a texel position to its place in the fitted rect: with a 64-texel sprite drawn 128
    // wide, texel 16 lands 32 from min.x.
    auto local = [&](Vector2 t) {
        return Vector2{min.x + (max.x - min.x) * t.x / s.width, min.y + (max.y - min.y) * t.y / s.height};
    };
    auto add = [&](const detail::SpriteCoverage::Rect& r, uint32_t color, const Texture* tex) {
        detail::AddRect(ctx, local(r.min), local(r.max), s.UvAt(r.min.x, r.min.y), s.UvAt(r.max.x, r.max.y),
                        color, tex);
    };
    for (const auto& r : cov.plain) add(r, PlainColor(c, cov.centreColor), nullptr);
    for (const auto& r : cov.sampled) add(r, c, s.texture.get());
}

void Image::DrawSliced(detail::UiDrawContext& ctx, Vector2 min, Vector2 max, uint32_t c) {
    const Sprite& s = *sprite;
    // Borders shrink together when the rect is smaller than both of them.
    float bw = s.borderLeft + s.borderRight, bh = s.borderBottom + s.borderTop;
    // Borders of 20 + 20 in a rect 30 wide give kx = 0.75, so each is drawn 15 wide. The smaller
    // of kx and ky serves both axes, which keeps the corners in proportion.
    float kx = std::min(1.0f, (max.x - min.x) / std::max(bw, 1e-3f));
    float ky = std::min(1.0f, (max.y - min.y) / std::max(bh, 1e-3f));
    float k = std::min(kx, ky);
    float xs[4] = {min.x, min.x + s.borderLeft * k, max.x - s.borderRight * k, max.x};
    float ys[4] = {min.y, min.y + s.borderBottom * k, max.y - s.borderTop * k, max.y};
    float us[4] = {0, s.borderLeft, s.width - s.borderRight, s.width};
    float vs[4] = {0, s.borderBottom, s.height - s.borderTop, s.height};
    auto cell = [&](int i, int j, float u0, float u1, float v0, float v1, uint32_t color,
                    const Texture* tex) {
        // Texels of cell (i, j) to its place on screen.
        auto x = [&](float u) {
            // Interpolates inside the cell, so a split within a border shrinks along with it: if a
            // 20-texel left border is drawn 10 wide, u = 5 lands 2.5 from the edge. The floor
            // covers a border of zero width.
            return xs[i] + (xs[i + 1] - xs[i]) * (u - us[i]) / std::max(us[i + 1] - us[i], 1e-6f);
        };
        auto y = [&](float v) {
            return ys[j] + (ys[j + 1] - ys[j]) * (v - vs[j]) / std::max(vs[j + 1] - vs[j], 1e-6f);
        };
        detail::AddRect(ctx, {x(u0), y(v0)}, {x(u1), y(v1)}, s.UvAt(u0, v0), s.UvAt(u1, v1), color, tex);
    };
    const detail::SpriteCoverage& cov = CoverageOf(*sprite);
    const uint32_t plain = PlainColor(c, cov.centreColor);
    const Texture* tex = s.texture.get();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
            if (i == 1 && j == 1) {
                if (fillCenter)
                    cell(i, j, u0, u1, v0, v1, cov.uniformCentre ? plain : c,
                         cov.uniformCentre ? nullptr : tex);
                continue;
            }
            if (!cov.uniformCentre || (i != 1 && j != 1)) {
                cell(i, j, u0, u1, v0, v1, c, tex);  // corners, and cells of a sprite without a plain middle
                continue;
            }
            // An edge cell: sampled from the outer edge to its rim depth, plain inside it.
            const int side = i == 0 ? 0 : j == 0 ? 1 : i == 2 ? 2 : 3;
            // The rim is indexed left 0, bottom 1, right 2, top 3, and measured in texels inwards
            // from the outer edge.
            const float rim = cov.rim[side];
            const float border = side == 0 ? u1 : side == 1 ? v1 : side == 2 ? s.width - u0 : s.height - v0;
            // A rim as deep as the border leaves no plain part, and a split would give an empty or
            // reversed rectangle. With a left border of 20 and a rim of 5, texels 0 to 5 are
            // sampled and 5 to 20 are plain.
            if (rim >= border) {
                cell(i, j, u0, u1, v0, v1, c, tex);
            } else if (side == 0) {
                cell(i, j, u0, rim, v0, v1, c, tex);
                cell(i, j, rim, u1, v0, v1, plain, nullptr);
            } else if (side == 2) {
                // The right and top sides count back from the far edge: width 64, border 20 and
                // rim 5 sample texels 59 to 64 and leave 44 to 59 plain.
                cell(i, j, s.width - rim, u1, v0, v1, c, tex);
                cell(i, j, u0, s.width - rim, v0, v1, plain, nullptr);
            } else if (side == 1) {
                cell(i, j, u0, u1, v0, rim, c, tex);
                cell(i, j, u0, u1, rim, v1, plain, nullptr);
            } else {
                cell(i, j, u0, u1, s.height - rim, v1, c, tex);
                cell(i, j, u0, u1, v0, s.height - rim, plain, nullptr);
            }
        }
}

void Image::DrawFilled(detail::UiDrawContext& ctx, Vector2 min, Vector2 max, uint32_t c) {
    if (fillAmount_ <= 0) return;
    Source s = SourceOf(sprite.get(), texture.get());
    // Texture coordinates follow the position in the full rect, so a partial fill crops the
    // picture instead of squeezing it. A quarter fill of a 200-wide rect ends at min.x + 50, a
    // quarter of the way from uvMin to uvMax.
    auto uvAt = [&](Vector2 p) {
        Vector2 t{(p.x - min.x) / std::max(max.x - min.x, 1e-6f),
                  (p.y - min.y) / std::max(max.y - min.y, 1e-6f)};
        return Lerp2(s.uvMin, s.uvMax, t);
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 a = min, b = max;
        if (fillMethod == FillMethod::Horizontal) {
            float w = (max.x - min.x) * fillAmount_;
            if (fillFromEnd)
                a.x = max.x - w;
            else
                b.x = min.x + w;
        } else {
            float h = (max.y - min.y) * fillAmount_;
            if (fillFromEnd)
                a.y = max.y - h;
            else
                b.y = min.y + h;
        }
        detail::AddRect(ctx, a, b, uvAt(a), uvAt(b), c, s.texture);
        return;
    }
    // Radial: a fan from the centre sweeping clockwise from 12 o'clock; the
    // rect's corners are added as extra points so the edge stays straight.
    Vector2 center = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const float sweep = 360.0f * fillAmount_;
    std::vector<float> angles;
    // A full turn has 48 slices of 7.5 degrees, and a quarter fill has 12 over its 90 degrees.
    // Tiny fills still get two.
    const int steps = std::max(2, static_cast<int>(std::ceil(fillAmount_ * 48)));
    for (int i = 0; i <= steps; ++i)
        angles.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
    // These angles meet the corners of a rect of any shape, because boundary works on a square
    // before stretching by half. A corner that coincides with a step only adds a triangle of zero
    // area.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (corner < sweep) angles.push_back(corner);
    // Neighbouring angles become triangles, so the appended corners have to be sorted into sweep
    // order.
    std::sort(angles.begin(), angles.end());
    auto boundary = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        Vector2 d{std::sin(a), std::cos(a)};
        if (fillFromEnd) d.x = -d.x;
        // Scale the direction out to the rect's edge.
        float k = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vector2{center.x + d.x * k * half.x, center.y + d.y * k * half.y};
    };
    Vector2 prev = boundary(angles[0]);
    for (size_t i = 1; i < angles.size(); ++i) {
        Vector2 cur = boundary(angles[i]);
        Vector2 p[3] = {center, prev, cur};
        Vector2 uv[3] = {uvAt(center), uvAt(prev), uvAt(cur)};
        detail::AddPolygon(ctx, p, uv, 3, c, s.texture);
        prev = cur;
    }
}

}  // namespace engine
