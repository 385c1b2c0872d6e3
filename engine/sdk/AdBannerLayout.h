#pragma once
// Where a banner goes on the screen: its size in pixels (the real sizes, in
// density-independent units, scaled to the screen as a phone of 360 units
// across its short side) and its place for each position. Pure functions.
#include <optional>

#include "engine/sdk/AdTypes.h"

namespace engine {

struct AdBannerLayout {
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
    };
    // Pixels per density-independent unit; 1 when the screen size is unknown (0).
    static float Density(int screenWidth, int screenHeight);
    // `size` nullopt: the adaptive banner, the network's default (320x50).
    static Rect Size(std::optional<AdSize> size, int screenWidth, int screenHeight);
    static Rect Place(AdPosition position, std::optional<AdSize> size, int screenWidth, int screenHeight);
};

}  // namespace engine
