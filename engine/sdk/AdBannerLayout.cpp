/*
 * Turns a banner's size and position into a pixel rectangle. Place gets the size from Size, which
 * scales by Density, and then picks the corner offsets; nothing is stored between calls.
 */
#include "engine/sdk/AdBannerLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The shorter side decides, so rotating the screen keeps the scale: 1080x1920 and 1920x1080 both
// give 3.
float AdBannerLayout::Density(int screenWidth, int screenHeight) {
    const int shortSide = std::min(screenWidth, screenHeight);
    return shortSide > 0 ? shortSide / 360.0f : 1.0f;
}

AdBannerLayout::Rect AdBannerLayout::Size(std::optional<AdSize> size, int screenWidth, int screenHeight) {
    const float d = Density(screenWidth, screenHeight);
    // Rounds to the nearest pixel; at density 3 a 320x50 banner becomes 960x150.
    auto dp = [d](float units) { return static_cast<int>(std::lround(units * d)); };
    Rect r;
    switch (size.value_or(AdSize::Banner)) {
        case AdSize::Banner:
            r.width = dp(320), r.height = dp(50);
            break;
        case AdSize::MediumRectangle:
            r.width = dp(300), r.height = dp(250);
            break;
        case AdSize::IABBanner:
            r.width = dp(468), r.height = dp(60);
            break;
        case AdSize::Leaderboard:
            r.width = dp(728), r.height = dp(90);
            break;
        case AdSize::SmartBanner: {
            // The whole width; the height follows the screen's height in units.
            const float heightUnits = screenHeight > 0 ? screenHeight / d : 360.0f;
            r.width = screenWidth > 0 ? screenWidth : dp(360);
            // Both limits are inclusive. A 1080x1920 screen is 640 units high and gets 50 units,
            // or 150 pixels; turned to 1920x1080 it is 360 units high and gets 32, or 96 pixels.
            r.height = dp(heightUnits <= 400 ? 32.0f : heightUnits <= 720 ? 50.0f : 90.0f);
            break;
        }
    }
    return r;
}

AdBannerLayout::Rect AdBannerLayout::Place(AdPosition position, std::optional<AdSize> size, int screenWidth,
                                           int screenHeight) {
    Rect r = Size(size, screenWidth, screenHeight);
    // A 960 pixel banner on a 1080 pixel screen gets centreX 60. Nothing is clamped: a Leaderboard
    // there is 2184 pixels wide, so centreX is -552 and it overhangs both sides equally.
    const int left = 0, right = screenWidth - r.width, centreX = (screenWidth - r.width) / 2;
    const int bottom = 0, top = screenHeight - r.height, centreY = (screenHeight - r.height) / 2;
    switch (position) {
        case AdPosition::Bottom:
            r.x = centreX, r.y = bottom;
            break;
        case AdPosition::Top:
            r.x = centreX, r.y = top;
            break;
        case AdPosition::TopLeft:
            r.x = left, r.y = top;
            break;
        case AdPosition::TopRight:
            r.x = right, r.y = top;
            break;
        case AdPosition::BottomLeft:
            r.x = left, r.y = bottom;
            break;
        case AdPosition::BottomRight:
            r.x = right, r.y = bottom;
            break;
        case AdPosition::Center:
            r.x = centreX, r.y = centreY;
            break;
    }
    return r;
}

}  // namespace engine
