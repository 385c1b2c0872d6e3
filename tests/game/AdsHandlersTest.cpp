// The format handlers as the manager brings them up and uses them, on the
// real ad network: the start-up timetable, banner sizes, a banner view that
// cannot be created, and a rewarded interstitial that is not watched through.
#include <map>

#include "AdsFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/ProfileKeys.h"

using engine::AdAction;
using engine::AdType;

class AdsHandlers : public AdsFixture {
protected:
    void Start(const std::string& settings, const std::string& units = "") {
        Settings(settings);
        Network(R"({"default": {"latency": 0.2, "duration": 1})" + (units.empty() ? "" : ", " + units) + "}");
        Services();
    }
};

TEST_F(AdsHandlers, TheBringUpEnablesOneUnitAfterAnotherOnItsTimetable) {
    Start(R"({"bannerAdUnitIds": ")" + Unit(1) + "," + Unit(2) + "," + Unit(3) + R"(",
              "RectbannerAdUnitIds": ")" +
          Unit(4) + "," + Unit(5) + R"(",
              "rewardInterstitialAdUnitIds": ")" +
          Unit(13) + "," + Unit(14) + "," + Unit(15) + R"("})");
    AdsMediatorManagerWex& m = Manager();
    // Game time at which each handler was first seen enabled, by object name.
    std::map<std::string, double> enabledAt;
    auto note = [&](const auto& handlers) {
        for (const auto& h : handlers)
            if (h && h->enabled() && !enabledAt.count(h->name())) enabledAt[h->name()] = engine::Time::time();
    };
    auto all = [&] {
        note(m.RectbannerHandlers);
        note(m.bannerHandlers);
        note(m.interHandlers);
        note(m.rewardedHandlers);
        note(m.RewardedInderstitialHandlers);
    };
    all();
    for (int f = 0; f < 150; ++f) {
        Frames(1);
        all();
    }
    // Formats 0.1 s apart, units of one format 0.3 s apart; lists of one unit
    // (the defaults) enable one handler, the handlers without a unit stay off.
    const std::map<std::string, double> expected = {
        {"RectBanner_high", 0.0},
        {"RectBanner_medium", 0.3},
        {"Banner_high", 0.1},
        {"Banner_medium", 0.4},
        {"Banner_default", 0.7},
        {"Interstitial_high", 0.2},
        {"RewardedVideo_high", 0.3},
        {"RewardedInterstitial_high", 0.4},
        {"RewardedInterstitial_medium", 0.7},
        {"RewardedInterstitial_default", 1.0},
    };
    ASSERT_EQ(enabledAt.size(), expected.size());
    for (const auto& [name, at] : expected) {
        ASSERT_TRUE(enabledAt.count(name)) << name;
        // Each wait ends on the first frame that reaches it: up to a frame late per wait.
        EXPECT_GE(enabledAt[name], at - 1e-6) << name;
        EXPECT_LE(enabledAt[name], at + 4 * kDt) << name;
    }
    EXPECT_TRUE(engine::Debug::Contains("Ads bring-up: Banner_default " + Unit(3)));
    // Every enabled unit has loaded once the timetable and a load have run.
    Run(1.0);
    EXPECT_TRUE(m.bannerHandlers[2]->isLoaded);
    EXPECT_TRUE(m.RewardedInderstitialHandlers[2]->isLoaded);
    EXPECT_TRUE(m.interHandlers[0]->IsInterstitialReady());
    EXPECT_FALSE(m.interHandlers[1]->enabled());
}

TEST_F(AdsHandlers, BannerSizesMapByNameAndAdaptiveGetsNone) {
    struct Case {
        BannerSize size;
        std::optional<engine::AdSize> viewSize;
    };
    const std::vector<Case> cases = {
        {BannerSize::SmartBanner, engine::AdSize::SmartBanner},
        {BannerSize::Leaderboard, engine::AdSize::Leaderboard},
        {BannerSize::Adaptive, std::nullopt},
    };
    ForEachFresh(cases, [&](const Case& c) {
        Start("{}");
        Manager().m_bannerSize = c.size;  // before the standard banners' bring-up, 0.1 s in
        Manager().m_bannerPosition = BannerPosition::Top;
        Run(1.0);
        const AdMob_BannerHandler& banner = *Manager().bannerHandlers[0];
        ASSERT_NE(banner.bannerView, nullptr);
        EXPECT_EQ(banner.bannerView->size(), c.viewSize) << static_cast<int>(c.size);
        EXPECT_EQ(banner.bannerView->position(), engine::AdPosition::Top);
        const AdMob_BannerHandler& rect = *Manager().RectbannerHandlers[0];
        EXPECT_EQ(rect.bannerView->size(), engine::AdSize::MediumRectangle);
        EXPECT_EQ(rect.bannerView->position(), engine::AdPosition::BottomLeft);
    });
}

TEST_F(AdsHandlers, ABannerViewThatCannotBeCreatedLeavesNoViewAndReportsIt) {
    Start("{}");
    Run(1.0);
    AdMob_BannerHandler& banner = *Manager().bannerHandlers[0];
    ASSERT_TRUE(banner.isLoaded);
    banner.bannerID.clear();  // the network refuses a view without a unit
    const size_t from = EventCount();
    banner.RequestBanner();
    EXPECT_EQ(banner.bannerView, nullptr) << "the destroyed view is not used again";
    EXPECT_FALSE(banner.isLoaded);
    std::vector<std::string> errors;
    auto events = engine::Analytics::Events();
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].kind == "error") errors.push_back(events[i].message.substr(0, 20));
    EXPECT_EQ(errors, std::vector<std::string>{"Banner Request Error"});
    // A show request with that unit shows nothing and asks it again (and fails again).
    AdMob::bannerShow();
    Frames(2);
    EXPECT_TRUE(VisibleBanners().empty());
    EXPECT_FALSE(Manager().isSmartBannerShowing);
}

TEST_F(AdsHandlers, ARewardedInterstitialNotWatchedThroughStaysLoadedUntilItFailsToPresent) {
    Start(R"({"rewardAdUnitIds": "", "rewardInterstitialAdUnitIds": ")" + Unit(13) + R"("})",
          "\"" + Unit(13) + "\": {\"reward\": false}");
    Run(1.0);
    AdMob_RewardedInderstitialHandler& h = *Manager().RewardedInderstitialHandlers[0];
    ASSERT_TRUE(h.isLoaded);
    const int coins = ProfileKeys::Coins.Get();
    Data_Vey::AdType = 1;
    ASSERT_TRUE(Manager().playInterstitialRewardedVideo());
    ASSERT_TRUE(RunUntilClosed());
    Frames(2);
    EXPECT_TRUE(engine::Debug::Contains("Rewarded interstitial ad has dismissed presentation."));
    EXPECT_TRUE(h.isLoaded) << "dismissed without the reward: still counted as loaded";
    EXPECT_EQ(ProfileKeys::Coins.Get(), coins);

    // The next request presents the same ad again, which the network refuses:
    // from then on it is no longer loaded and a new ad is on its way.
    const int requests = Lines("add requested!");
    EXPECT_TRUE(Manager().playInterstitialRewardedVideo());
    Frames(3);
    EXPECT_TRUE(
        engine::Debug::Contains("Rewarded interstitial ad has failed to present.RewardedInterstitial_high"));
    EXPECT_FALSE(h.isLoaded);
    EXPECT_EQ(Lines("add requested!"), requests + 1);
    EXPECT_FALSE(Manager().playInterstitialRewardedVideo())
        << "no longer answers true for an ad it cannot show";
    Run(1.0);
    EXPECT_TRUE(h.isLoaded) << "the new ad has loaded";
    EXPECT_TRUE(Manager().playInterstitialRewardedVideo());
    Frames(2);
    EXPECT_EQ(network->fullScreenUnit(), Unit(13));
}
