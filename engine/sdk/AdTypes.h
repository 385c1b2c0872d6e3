#pragma once
// Small values of the ad network's surface: banner sizes and positions, the
// app-open orientation, the (empty) request, errors, rewards, paid values and
// the initialisation status. Plain values, safe to copy between threads.
#include <cstdint>
#include <string>

namespace engine {

// Fixed banner sizes. A banner created without one (adaptive) gets the
// network's default, the standard 320x50 banner.
enum class AdSize {
    Banner,           // 320x50
    SmartBanner,      // full screen width, 32/50/90 high by the screen's height
    MediumRectangle,  // 300x250
    IABBanner,        // 468x60
    Leaderboard       // 728x90
};

// Where a banner sits on the screen.
enum class AdPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Orientation of an app-open ad; the game always asks for LandscapeLeft.
enum class AdOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown };

// A load request. The game sends requests with no targeting; the type exists
// so every load reads as it does on the phone.
struct AdRequest {};

// Why a load or a show failed. `message` is the text the game searches
// (for example "No ads meet eCPM floor").
struct AdError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

// Error codes the network raises. Load failures carry the unit's configured
// code (kNoFill unless set).
inline constexpr int kAdErrorInternal = 0;
inline constexpr int kAdErrorInvalidRequest = 1;
inline constexpr int kAdErrorNoFill = 3;
inline constexpr int kAdErrorNotReady = 4;        // show of an ad that is not loaded
inline constexpr int kAdErrorAlreadyShown = 5;    // show of an ad that was shown before
inline constexpr int kAdErrorAnotherShowing = 6;  // another full-screen ad covers the screen

// What a rewarded ad gives when it was watched to the end.
struct AdReward {
    std::string type;
    double amount = 0;
};

// Revenue of one impression: `value` in millionths of `currencyCode`.
struct AdValue {
    std::string currencyCode;
    std::int64_t value = 0;
    int precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

// Handed to the initialisation callback.
struct AdInitStatus {
    bool ready = false;
    std::string description;
};

}  // namespace engine
