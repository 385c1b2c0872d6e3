/*
 * Draws each texture pixel by pixel on the CPU and returns it ready for upload. Simple patterns
 * are filled as rectangles; signs are built from signed distances, which Coverage turns into soft
 * edges and Blend layers over what is already there; glows, beams and cones are white with the
 * shape held in alpha. Functions that write through SetPixel end with MarkDirty, since SetPixel
 * does not record the change. Apart from White, each call builds a new texture, so callers should
 * keep the result.
 */
#include "engine/render/TextureFactory.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Color kRoad = Color::Hex(0x3A3D42);
constexpr Color kWhitePaint = Color::Hex(0xF2F2F2);
constexpr Color kYellowPaint = Color::Hex(0xFFCF3F);

// Small deterministic hash so the lit-window pattern is the same every run.
uint32_t Hash(uint32_t x) {
    // Each step can be undone, so different inputs give different outputs. Zero maps to zero.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Coverage of a shape given by a signed distance (negative inside), with a 1-pixel soft edge.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

void Blend(Texture& t, int x, int y, Color c, float coverage) {
    if (coverage <= 0) return;
    Color under = t.GetPixel(x, y);
    // Colour moves toward c by its alpha times the coverage, but alpha takes the larger value
    // instead of adding up. Half coverage of an opaque colour over a clear pixel gives alpha 0.5,
    // and over an opaque pixel alpha stays 1.
    float a = c.a * coverage;
    Color out{under.r + (c.r - under.r) * a, under.g + (c.g - under.g) * a, under.b + (c.b - under.b) * a,
              std::max(under.a, a)};
    t.SetPixel(x, y, out);
}

}  // namespace

TexturePtr TextureFactory::RoadMarkings() {
    auto t = std::make_shared<Texture>(64, 256, kRoad, "RoadMarkings");
    t->wrap = TextureWrap::Repeat;
    t->filter = TextureFilter::Mipmapped;
    for (int y = 0; y < 256; ++y) {
        // Subtle grain so the asphalt is not a flat colour up close.
        for (int x = 0; x < 64; ++x) {
            // The low byte of the hash becomes a value from 0 to 1. Halved in the blend below, it
            // brightens the road by at most 4 percent.
            float n = static_cast<float>(Hash(static_cast<uint32_t>(y * 64 + x)) & 0xFF) / 255.0f;
            t->SetPixel(x, y, Color::Lerp(kRoad, kRoad * 1.08f, n * 0.5f).WithAlpha(1));
        }
        // Two dashes of 72 rows, each followed by a gap of 56, fill the 256 rows exactly, so the
        // pattern continues unbroken where the texture repeats.
        if (y % 128 < 72) t->FillRect(30, y, 4, 1, kWhitePaint);  // dashes: 5.6 m paint, 4.4 m gap
        t->FillRect(1, y, 2, 1, kYellowPaint);
        t->FillRect(61, y, 2, 1, kYellowPaint);
    }
    t->MarkDirty();
    return t;
}

TexturePtr TextureFactory::ZebraCrossing() {
    auto t = std::make_shared<Texture>(128, 64, kRoad, "Zebra");
    // Bars are 10 pixels wide with gaps of 6. The first starts at column 3 and the last ends at
    // column 124, which leaves the same 3-pixel margin on both sides.
    for (int i = 0; i < 8; ++i) t->FillRect(i * 16 + 3, 4, 10, 56, kWhitePaint);
    return t;
}

TexturePtr TextureFactory::Windows(bool night, float litFraction, uint32_t seed) {
    auto t = std::make_shared<Texture>(64, 64, Color::white(), night ? "WindowsNight" : "WindowsDay");
    t->wrap = TextureWrap::Repeat;
    t->filter = TextureFilter::Mipmapped;
    const Color dayGlass = Color::Hex(0x5E7A96), darkGlass = Color::Hex(0x1A2234), lit = Color::Hex(0xFFD27A);
    for (int wy = 0; wy < 4; ++wy)
        for (int wx = 0; wx < 4; ++wx) {
            // The hash is reduced to 0-999 and compared with the fraction: 0.33 lights values
            // below 330, 0 lights none and 1 lights all. The 16 window numbers fit inside the step
            // of 131 between seeds, so neighbouring seeds do not share inputs.
            bool on =
                night && static_cast<float>(Hash(seed * 131u + wy * 4u + wx) % 1000u) < litFraction * 1000.0f;
            Color glass = night ? (on ? lit : darkGlass) : dayGlass;
            // Window band: a darker frame then the pane.
            t->FillRect(wx * 16 + 3, wy * 16 + 4, 10, 9, Color::Hex(0x8A8F96));
            // The pane sits one pixel inside the frame on each side.
            t->FillRect(wx * 16 + 4, wy * 16 + 5, 8, 7, glass);
        }
    return t;
}

TexturePtr TextureFactory::Sign(SignKind kind) {
    const int n = 64;
    // Parking and both arrows keep this blue; the other kinds replace it below.
    Color plate = Color::Hex(0x2F6FD1);
    if (kind == SignKind::Stop) plate = Color::Hex(0xE5413B);
    if (kind == SignKind::Taxi) plate = Color::Hex(0xFFC21A);
    if (kind == SignKind::Fuel) plate = Color::Hex(0x35C46A);
    if (kind == SignKind::Service) plate = Color::Hex(0xF28C28);
    auto t = std::make_shared<Texture>(n, n, Color::clear(), "Sign");
    const Color ink = kind == SignKind::Taxi ? Color::Hex(0x222222) : Color::white();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres measured from the middle of the sign, from -31.5 to 31.5. Rows run
            // bottom to top, so positive py is up.
            float px = x + 0.5f - n / 2.0f, py = y + 0.5f - n / 2.0f;
            // Rounded square plate with a white rim.
            float plateD =
                std::hypot(std::max(std::fabs(px) - 22.0f, 0.0f), std::max(std::fabs(py) - 22.0f, 0.0f)) - 8;
            // The plate reaches 22 + 8 = 30 pixels from the centre. Adding 3 to the distance in
            // the next call shrinks it to 27, which leaves a 3-pixel white rim.
            Blend(*t, x, y, Color::white(), Coverage(plateD));
            Blend(*t, x, y, plate, Coverage(plateD + 3));
            float d = 1e9f;
            switch (kind) {
                case SignKind::Parking:  // a "P": stem and bowl
                    // In these shapes max intersects, min joins, and fabs(distance) - w turns an
                    // outline into a ring. The stem spans px -12 to -4, and the bowl is a ring
                    // around (-2, 7) with radii 5 to 13.
                    d = std::min(std::max(std::fabs(px + 8) - 4, std::fabs(py) - 18),
                                 std::fabs(std::hypot(px + 2, py - 7) - 9) - 4);
                    if (px < -6 && py < 16 && py > -2) d = std::min(d, std::fabs(px + 8) - 4);
                    break;
                case SignKind::Taxi:  // a car silhouette: body and cabin
                    d = std::min(std::max(std::fabs(px) - 18, std::fabs(py + 2) - 6),
                                 std::max(std::fabs(px) - 10, std::fabs(py - 8) - 5));
                    // The fabs mirrors one circle of radius 4 into two wheels, at px -10 and 10.
                    d = std::min(d, std::hypot(std::fabs(px) - 10, py + 10) - 4);
                    break;
                case SignKind::Stop:  // a bar
                    d = std::max(std::fabs(px) - 18, std::fabs(py) - 5);
                    break;
                case SignKind::Fuel:  // a pump: body and hose
                    d = std::min(std::max(std::fabs(px + 4) - 9, std::fabs(py) - 15),
                                 std::max(std::fabs(px - 12) - 2, std::fabs(py - 2) - 10));
                    break;
                case SignKind::Service:  // a wrench-like bar with a ring
                    // Dividing by 1.414 gives the true distance to the diagonal px = py, so the
                    // bar is 7 pixels wide. The circle of radius 16 cuts off its ends.
                    d = std::min(std::max(std::fabs(px - py) / 1.414f - 3.5f, std::hypot(px, py) - 16),
                                 std::fabs(std::hypot(px - 10, py - 10) - 6) - 3);
                    break;
                case SignKind::ArrowLeft:
                case SignKind::ArrowRight: {
                    // Mirroring px lets one right-pointing arrow serve both kinds. The shaft runs
                    // from sx -16 to 4; the head starts at sx 2 with a half height of 14 and
                    // narrows to its tip at sx 16.
                    float sx = kind == SignKind::ArrowLeft ? -px : px;
                    float shaft = std::max(std::fabs(py) - 4, std::max(-sx - 16, sx - 4));
                    float head = std::max(std::fabs(py) + sx - 16, -sx + 2);
                    d = std::min(shaft, head);
                    break;
                }
            }
            Blend(*t, x, y, ink, Coverage(d));
        }
    t->MarkDirty();
    return t;
}

TexturePtr TextureFactory::RadialGlow(int size) {
    size = std::clamp(size, 4, 512);
    auto t = std::make_shared<Texture>(size, size, Color::clear(), "RadialGlow");
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Squaring softens the falloff: halfway out, alpha is 0.25 rather than 0.5. Corners
            // lie beyond radius 1 and are clamped to clear.
            t->SetPixel(x, y, Color::white().WithAlpha(a * a));
        }
    t->MarkDirty();
    return t;
}

TexturePtr TextureFactory::Beam(int size) {
    size = std::clamp(size, 4, 512);
    // Four rows are enough because nothing varies along v.
    auto t = std::make_shared<Texture>(size, 4, Color::clear(), "Beam");
    for (int x = 0; x < size; ++x) {
        const float across = 1.0f - std::fabs((x + 0.5f) / size * 2 - 1);
        for (int y = 0; y < 4; ++y) t->SetPixel(x, y, Color::white().WithAlpha(across * across));
    }
    t->MarkDirty();
    return t;
}

TexturePtr TextureFactory::Chevrons(const Color& body, const Color& edge, const Color& mark, int size) {
    size = std::clamp(size, 8, 512);
    auto t = std::make_shared<Texture>(size, size, Color::clear(), "Chevrons");
    t->wrap = TextureWrap::Repeat;
    const float px = 1.0f / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) * px, v = (y + 0.5f) * px;
            const float across = std::fabs(u - 0.5f);  // 0 on the centre line, 0.5 at the rims
            Color c = across > 0.38f ? edge : body;
            // The chevron's arms trail back from its tip on the centre line; 0.3 of a tile thick.
            const float s = v + 0.9f * across;
            // Taking the fraction wraps the mark round the tile edge, so repeats join up. On the
            // centre line it covers v 0 to 0.3; at across 0.3 it starts 0.27 earlier, which makes
            // the arms trail.
            const float phase = s - std::floor(s);
            // Marks stop at 0.33 and the borders begin at 0.38, so a strip of body colour stays
            // between them.
            if (across < 0.33f) {
                const float inside = std::min(phase, 0.3f - phase) * size;  // pixels from the mark's edge
                if (inside > -0.5f) c = Color::Lerp(c, mark, std::clamp(inside + 0.5f, 0.0f, 1.0f));
            }
            t->SetPixel(x, y, c);
        }
    t->MarkDirty();
    return t;
}

TexturePtr TextureFactory::Cone(int size) {
    size = std::clamp(size, 4, 512);
    auto t = std::make_shared<Texture>(size, size, Color::clear(), "Cone");
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float v = (y + 0.5f) / size, u = (x + 0.5f) / size * 2 - 1;
            // Half the width of the beam, from 0.15 at v = 0 to 1 at v = 1. Alpha fades along the
            // way: on the centre line at v = 0.5 it is 0.45. The width never reaches zero, so the
            // division below is defined.
            float width = 0.15f + 0.85f * v;
            float side = std::clamp(1.0f - std::fabs(u) / width, 0.0f, 1.0f);
            t->SetPixel(x, y, Color::white().WithAlpha(side * (1.0f - v) * 0.9f));
        }
    t->MarkDirty();
    return t;
}

// All callers share this one texture, so drawing into it would change it for everyone.
TexturePtr TextureFactory::White() {
    // Never destroyed: it may be used until the very end of the process.
    static TexturePtr* white = new TexturePtr(std::make_shared<Texture>(2, 2, Color::white(), "White"));
    return *white;
}

}  // namespace engine
