#pragma once
// The interface colours of art.md, in one place so every screen matches.
#include "engine/render/Color.h"

namespace engine {

struct UiPalette {
    static constexpr Color taxiYellow = Color::Hex(0xFFC21A);
    static constexpr Color ink = Color::Hex(0x2B2F36);      // dark text on light and yellow
    static constexpr Color inkSoft = Color::Hex(0x5A606B);  // secondary text
    static constexpr Color panel = Color::Hex(0xFFFFFF, 0.95f);
    static constexpr Color scrim = Color::Hex(0x000000, 0.5f);
    static constexpr Color accentRed = Color::Hex(0xE5413B);
    static constexpr Color accentGreen = Color::Hex(0x35C46A);
    static constexpr Color accentBlue = Color::Hex(0x3B8FD1);
    static constexpr Color secondary = Color::Hex(0xE9ECF1);  // secondary buttons
    static constexpr Color hudBadge = Color::Hex(0x1E2430, 0.78f);
    static constexpr Color white = Color::Hex(0xFFFFFF);
};

}  // namespace engine
