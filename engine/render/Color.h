#pragma once
// Linear RGBA colour with components in [0, 1]; the palette of art.md is written
// as hex literals through Color::Hex. Used by materials, lights, fog and the interface.
#include <cstdint>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB, as art.md writes colours.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                alpha};
    }
    // "#RRGGBB" or "#RRGGBBAA"; anything else gives `fallback`.
    static Color Parse(std::string_view text, Color fallback);
    static Color Parse(std::string_view text) { return Parse(text, Color(1, 1, 1, 1)); }
    static Color Lerp(const Color& a, const Color& b, float t);

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Scales the colour channels, keeping alpha (the pressed look of buttons).
    constexpr Color Darker(float fraction) const {
        return {r * (1 - fraction), g * (1 - fraction), b * (1 - fraction), a};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    // Packed as bytes R, G, B, A in memory order (the vertex colour format).
    uint32_t ToRGBA8() const;
    static Color FromRGBA8(uint32_t packed);
};

}  // namespace engine
