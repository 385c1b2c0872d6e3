/*
 * Draws sprites from signed distance functions, which are negative inside a shape, zero on its
 * edge and positive outside. PaintLayers evaluates each layer's shape at each pixel centre, turns
 * the distance into coverage and composites the layers in list order, so later ones cover or erase
 * earlier ones.
 */
#include "engine/ui/detail/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

float SdCircle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

float SdBox(Vector2 p, Vector2 c, Vector2 half) {
    Vector2 d{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
    Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(d.x, d.y), 0.0f);
}

float SdRoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    // half is the full outer extent: with half 0.5 and r 0.1, a 0.4 box is grown by 0.1.
    return SdBox(p, c, {half.x - r, half.y - r}) - r;
}

float SdSegment(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return (pa - ba * h).magnitude() - r;
}

float SdRing(Vector2 p, Vector2 c, float r, float thickness) {
    // r is the middle of the band: r 0.8 with thickness 0.2 covers 0.7 to 0.9.
    return std::fabs((p - c).magnitude() - r) - thickness * 0.5f;
}

float SdPolygon(Vector2 p, const std::vector<Vector2>& v) {
    const size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * std::clamp(Vector2::Dot(w, e) / std::max(Vector2::Dot(e, e), 1e-9f), 0.0f, 1.0f);
        d = std::min(d, Vector2::Dot(b, b));
        // Each edge that a horizontal ray from p crosses flips the sign, so either winding order
        // works; d stays squared until the end.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Vector2 Rotate(Vector2 p, float degrees) {
    float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

void PaintLayers(Texture& t, int x0, int y0, int w, int h, const std::vector<SpriteLayer>& layers) {
    const float half = 0.5f * static_cast<float>(std::min(w, h));  // pixels per unit
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vector2 p{(x + 0.5f - w * 0.5f) / half, (y + 0.5f - h * 0.5f) / half};
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied while compositing
            for (const SpriteLayer& l : layers) {
                // With softness 1, coverage falls from 1 half a pixel inside the edge to 0 half a
                // pixel outside.
                float cov = std::clamp(0.5f - l.shape(p) * half / std::max(l.softness, 0.01f), 0.0f, 1.0f);
                if (cov <= 0) continue;
                if (l.erase) {
                    r *= 1 - cov, g *= 1 - cov, b *= 1 - cov, a *= 1 - cov;
                    continue;
                }
                float la = l.color.a * cov;
                r = l.color.r * la + r * (1 - la);
                g = l.color.g * la + g * (1 - la);
                b = l.color.b * la + b * (1 - la);
                a = la + a * (1 - la);
            }
            // Divides the alpha back out, since the texture takes straight colour; the threshold
            // avoids dividing by zero.
            Color c = a > 1e-4f ? Color{r / a, g / a, b / a, a} : Color{1, 1, 1, 0};
            t.SetPixel(x0 + x, y0 + y, c);
        }
    t.MarkDirty(y0, y0 + h);
}

}  // namespace engine::detail
