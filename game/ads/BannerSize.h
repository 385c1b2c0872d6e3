#pragma once
// Size of a banner view as the scene sets it on a banner handler; each value
// maps by name to the ad network's size of the same name. Adaptive maps to no
// size at all, so the view takes the network's default.
enum class BannerSize {
    Banner = 0,
    SmartBanner = 1,
    MediumRectangle = 2,
    IABBanner = 3,
    Leaderboard = 4,
    Adaptive = 5
};
