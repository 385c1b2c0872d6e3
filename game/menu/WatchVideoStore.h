#pragma once
// The video store: six fixed tiers (1, 2, 3, 4, 5 and 10 videos) each paying a
// fixed number of coins once its count of watched videos is reached, counted
// per tier in the profile ("WatchVideo" + tier) and mirrored in the statics
// wV1..wV10 with their "count/tier" labels. It is the page a coin shortfall
// opens. Built with the video store page and published in `_instance`; a tier
// button selects its tier and requests a video for purpose code 18, whose
// completion (`WatchVideoCompleted`) the rewarded-video dispatch calls.
#include <array>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class WatchVideoStore : public engine::Component {
public:
    static constexpr int kPurposeCode = 18;  // rewarded-video purpose: one video toward the selected tier
    static engine::Ref<WatchVideoStore> _instance;

    // A tier: the videos it needs (also its number) and the coins it pays.
    struct Tier {
        int videos;
        int coins;
    };
    static constexpr std::array<Tier, 6> kTiers{
        {{1, 50}, {2, 150}, {3, 250}, {4, 500}, {5, 1000}, {10, 5000}}};

    // Videos watched in each tier since its last payment, as last loaded or stored.
    static int wV1, wV2, wV3, wV4, wV5, wV10;

    engine::Ref<engine::Text> watchVideo1, watchVideo2, watchVideo3, watchVideo4, watchVideo5, watchVideo10;
    std::function<void()> refreshHeader;  // the menu header re-reads the balance; optional

    void Awake() override;
    void OnEnable() override;

    // Selects tier `a` (GameConstants::watchVideoAdCount); any other value is ignored.
    void WatchVideoAd(int a);
    // Requests a video for the selected tier.
    void ShowRewardedAd();
    // One more watched video toward the selected tier; pays it at (or past) its
    // count and starts it again from 0. Without a valid selected tier, nothing.
    void WatchVideoCompleted();
    // Reloads the counters from the profile and writes the labels.
    void Init_WatchVideos();

    // The tier with `videos` videos, or null when there is none.
    static const Tier* FindTier(int videos);
    // Videos watched toward a tier as stored (a negative stored count reads 0).
    static int Stored(int videos);

private:
    static int& Counter(int videos);
    engine::Text* Label(int videos) const;
};
