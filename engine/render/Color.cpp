/*
 * Converts colours between hex text, float channels and packed 32-bit pixels. Parsing hands its
 * digits to Hex, while packing clamps and rounds each channel through ToByte.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t ToByte(float v) {
    // Written as a negated test because each comparison with NaN is false; v <= 0 would let it
    // through to the rounding.
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Color Color::Parse(std::string_view text, Color fallback) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return fallback;
    uint32_t value = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0) return fallback;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    if (text.size() == 6) return Hex(value);
    // Eight digits fill the 32 bits exactly, alpha lowest: "#FF000080" splits into 0xFF0000 and
    // 0x80, an alpha of about 0.5.
    return Hex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

uint32_t Color::ToRGBA8() const {
    // Red takes the lowest byte, so opaque red packs as 0xFF0000FF.
    return static_cast<uint32_t>(ToByte(r)) | (static_cast<uint32_t>(ToByte(g)) << 8) |
           (static_cast<uint32_t>(ToByte(b)) << 16) | (static_cast<uint32_t>(ToByte(a)) << 24);
}

Color Color::FromRGBA8(uint32_t p) {
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 24) & 0xFF) / 255.0f};
}

}  // namespace engine
