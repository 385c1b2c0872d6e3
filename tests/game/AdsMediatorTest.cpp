// The mediation manager on the real ad network: which unit serves a request,
// which units are asked to load again, and the fallbacks when none can serve.
#include <algorithm>

#include "AdsFixture.h"
#include "engine/core/Debug.h"
#include "game/ads/InterstitialPromotion.h"
#include "game/data/ProfileKeys.h"

using engine::AdAction;
using engine::AdType;

namespace {

// A cross-promotion standing in for an interstitial: counts its shows.
class TestPromotion : public InterstitialPromotion {
public:
    // Cleared by a test to make the promotion refuse, which drives the request to its last
    // outcome, the log line alone.
    bool ready = true;
    int shows = 0;
    bool isLoaded() const override { return ready; }
    void ShowPromo() override { ++shows; }
};

// Ad-network behaviour of one unit: fills or not, and the failure's message.
std::string Fill(int unit, bool fills, const std::string& message = "No fill.") {
    // Gives one bare JSON member without outer braces, so callers join several with commas and
    // Start adds the braces. The message goes in unescaped and must hold no quote or backslash.
    // Its wording matters: a text with "No ads meet eCPM floor" marks the handler, while the plain
    // "No fill." does not.
    return "\"" + Unit(unit) + "\": {\"fill\": " + (fills ? "true" : "false") + ", \"failureMessage\": \"" +
           message + "\"}";
}

// Also a bare member, put first inside the braces. The latency of 0.2 is what the waits below rely
// on: Run(0.5) or Run(1.0) outlasts a load.
const std::string kFast = "\"default\": {\"latency\": 0.2, \"duration\": 1}";

}  // namespace

class AdsMediator : public AdsFixture {
protected:
    // Three units in every list (banners 1-3, rectangles 4-6, interstitials 7-9,
    // rewarded 10-12, rewarded interstitials 13-15; the facade 16 and 17) with
    // the fills given, then the bring-up and the first loads.
    void Start(const std::string& fills) {
        // Each list is one comma-separated string, and a unit's position picks its handler: first
        // is high, second medium, third default. That is why refusing units 1 and 3 below shows up
        // as requests for "high" and "default".
        Settings(R"({"bannerAdUnitIds": ")" + Unit(1) + "," + Unit(2) + "," + Unit(3) +
                 R"(", "RectbannerAdUnitIds": ")" + Unit(4) + "," + Unit(5) + "," + Unit(6) +
                 R"(", "interstitalAdUnitIds": ")" + Unit(7) + "," + Unit(8) + "," + Unit(9) +
                 R"(", "rewardAdUnitIds": ")" + Unit(10) + "," + Unit(11) + "," + Unit(12) +
                 R"(", "rewardInterstitialAdUnitIds": ")" + Unit(13) + "," + Unit(14) + "," + Unit(15) +
                 R"(", "adMobInterstitial": ")" + Unit(16) + R"(", "adMobRewarded": ")" + Unit(17) + R"("})");
        // The comma is added only when there are fills, since a trailing one would leave invalid
        // JSON.
        Network("{" + kFast + (fills.empty() ? "" : ", " + fills) + "}");
        Services();
        // With formats 0.1 s apart and units 0.3 s apart, the last handler, the third rewarded
        // interstitial, comes up at about 0.4 + 0.6 = 1.0 s and its load ends near 1.2 s.
        Run(3.0);  // the bring-up takes under 2 s; every first load has completed
    }
};

// The walk does not stop at the banner it shows: with only unit 2 loaded, unit 3 behind it is
// still asked again. A unit marked for the eCPM floor is left out of the requests, whether or not
// another one serves.
TEST_F(AdsMediator, ABannerRequestShowsTheFirstLoadedUnitAndAsksTheOthersAgain) {
    struct Case {
        const char* what;
        std::string fills;
        std::string shown;                   // the unit on screen afterwards; empty: none
        std::vector<std::string> requested;  // placements asked for a new banner
    };
    const std::vector<Case> cases = {
        {"only the second loaded", Fill(1, false) + "," + Fill(3, false), Unit(2), {"high", "default"}},
        {"the first missed the eCPM floor",
         Fill(1, false, "No ads meet eCPM floor for this request") + "," + Fill(3, false),
         Unit(2),
         {"default"}},
        {"nothing loaded",
         Fill(1, false) + "," + Fill(2, false) + "," + Fill(3, false),
         "",
         {"high", "medium", "default"}},
        {"nothing loaded, the first eCPM-marked",
         Fill(1, false, "No ads meet eCPM floor") + "," + Fill(2, false) + "," + Fill(3, false),
         "",
         {"medium", "default"}},
    };
    // Start builds the persistent services, and a second manager in the same engine would remove
    // itself, so each case needs an engine of its own.
    ForEachFresh(cases, [&](const Case& c) {
        Start(c.fills);
        ASSERT_TRUE(VisibleBanners().empty()) << c.what << ": banners load hidden";
        // Taken after Start, so the requests of the bring-up are not counted as answers to the
        // show.
        const size_t from = EventCount();
        AdMob::bannerShow();
        // Requests and the showing flag are checked before a frame runs: both must be settled
        // inside the call itself. Only the view on screen is given frames to follow.
        EXPECT_EQ(AdEvents(AdType::Banner, AdAction::Request, from), c.requested) << c.what;
        EXPECT_EQ(Manager().isSmartBannerShowing, !c.shown.empty()) << c.what;
        Frames(2);
        EXPECT_EQ(VisibleBanners(), c.shown.empty() ? std::vector<std::string>{} : std::vector{c.shown})
            << c.what;
        // Index 1 is fixed because both cases that show a banner show unit 2. A case with another
        // unit on screen would need its own handler index here.
        if (!c.shown.empty()) {
            EXPECT_EQ(Manager().currentBannerHandler.get(), Manager().bannerHandlers[1].get()) << c.what;
            EXPECT_TRUE(Manager().bannerHandlers[1]->CalledFromShow) << c.what;
        }
        // Runs in the cases without a banner too, so hiding when nothing is shown must also leave
        // the flag false.
        AdMob::bannerHide();
        Frames(2);
        EXPECT_TRUE(VisibleBanners().empty()) << c.what;
        EXPECT_FALSE(Manager().isSmartBannerShowing) << c.what;
    });
}

TEST_F(AdsMediator, TheEcpmMarkHoldsUntilTheUnitIsPassedAfterAShownBanner) {
    Start(Fill(1, false, "No ads meet eCPM floor") + "," + Fill(2, false) + "," + Fill(3, false));
    AdsMediatorManagerWex& m = Manager();
    EXPECT_TRUE(m.bannerHandlers[0]->notLoadDuetoEcpm);
    // One line for three failed loads: units 2 and 3 fail with the default message and are not
    // marked.
    EXPECT_EQ(Lines("NotLoadDuetoEcpm"), 1);
    // Show after show: the marked unit is never asked again while the walk searches.
    for (int i = 0; i < 2; ++i) {
        const size_t from = EventCount();
        m.showBanner();
        EXPECT_EQ(AdEvents(AdType::Banner, AdAction::Request, from),
                  (std::vector<std::string>{"medium", "default"}));
        // Lets the two new requests fail again, so the second pass starts from the same state as
        // the first.
        Run(0.5);
    }
    EXPECT_TRUE(m.bannerHandlers[0]->notLoadDuetoEcpm);
}

TEST_F(AdsMediator, RectangleBannersAreRefusedWhileTheCrossPromotionIsUp) {
    Start("");
    AdsMediatorManagerWex& m = Manager();
    m.ShowRectBanner();
    Frames(2);
    ASSERT_EQ(VisibleBanners(), std::vector<std::string>{Unit(4)});
    // Set by hand here; in play the manager raises it when the promotion stands in for an
    // interstitial, as the next test shows.
    m.isCrossPromoShow = true;
    const size_t from = EventCount();
    m.ShowRectBanner();
    Frames(2);
    EXPECT_TRUE(VisibleBanners().empty()) << "the shown rectangle is hidden and none takes its place";
    EXPECT_FALSE(m.isRectBannerShowing);
    EXPECT_TRUE(AdEvents(AdType::Banner, AdAction::Request, from).empty());
    EXPECT_TRUE(engine::Debug::Contains("Return from show rect cross promo "));
    // The standard banner is not affected.
    m.showBanner();
    // The promotion flag is still up at this point, which shows that the refusal belongs to
    // rectangles alone.
    Frames(2);
    EXPECT_EQ(VisibleBanners(), std::vector<std::string>{Unit(1)});
}

TEST_F(AdsMediator, AnInterstitialFallsBackToTheFacadeThenThePromotion) {
    // Unit 16 is the facade's own and has to fail as well, or it would serve before the promotion
    // gets its turn.
    const std::string noInterstitials =
        Fill(7, false) + "," + Fill(8, false) + "," + Fill(9, false) + "," + Fill(16, false);
    Start(noInterstitials);
    AdsMediatorManagerWex& m = Manager();
    auto* promo = engine::GameObject::Create("Promotion")->AddComponent<TestPromotion>();
    engine::GameObject* shownObject = engine::GameObject::Create("PromotionObject");
    // Starts inactive, so finding it active after the first show proves that the manager switched
    // it on.
    shownObject->SetActive(false);
    m.promotionHandler = promo;
    m.PromotionObject = shownObject;

    // Nothing loaded anywhere, the promotion ready: it stands in, and again while it is up.
    for (int show = 1; show <= 2; ++show) {
        // No frame runs between the two shows, so the second one asks all three units again while
        // the first requests are still in flight. The event count restarts with each pass, whereas
        // Lines counts over the whole log and therefore equals the show number.
        const size_t from = EventCount();
        AdMob::ShowInterstitial();
        EXPECT_EQ(promo->shows, show);
        EXPECT_TRUE(m.isCrossPromoShow);
        EXPECT_TRUE(shownObject->activeSelf());
        EXPECT_EQ(AdEvents(AdType::Interstitial, AdAction::Request, from),
                  (std::vector<std::string>{"high", "medium", "default"}));
        EXPECT_EQ(Lines("CrossPromotion_Interstitial_Show"), show);
        EXPECT_FALSE(network->fullScreenShowing());
    }
    // The promotion not ready: only the log event says nothing could be shown.
    promo->ready = false;
    AdMob::ShowInterstitial();
    EXPECT_EQ(promo->shows, 2);
    // A count of one also proves that the two shows served by the promotion did not log it.
    EXPECT_EQ(Lines("No_Interstitial_Ad_Avaliable"), 1);
    EXPECT_FALSE(network->fullScreenShowing());
}

TEST_F(AdsMediator, TheFirstLoadedInterstitialShowsAndTheFacadeServesWhenNoneIs) {
    struct Case {
        const char* what;
        std::string fills;
        // This is what identifies the facade: its ad leaves no Show event, so the second case
        // expects an empty list of shows.
        std::string shownUnit;
        std::vector<std::string> shows, requests;  // interstitial ad events of the request
    };
    const std::vector<Case> cases = {
        {"the second loaded",
         Fill(7, false) + "," + Fill(9, false),
         Unit(8),
         {"medium"},
         {"high", "default"}},
        {"none loaded: the facade's own",
         Fill(7, false) + "," + Fill(8, false) + "," + Fill(9, false),
         Unit(16),
         {},
         {"high", "medium", "default"}},
    };
    ForEachFresh(cases, [&](const Case& c) {
        Start(c.fills);
        const size_t from = EventCount();
        AdMob::ShowInterstitial();
        Frames(2);
        EXPECT_EQ(network->fullScreenUnit(), c.shownUnit) << c.what;
        EXPECT_TRUE(AppOpenAdManager::isInterstialAdPresent) << c.what;
        EXPECT_EQ(AdEvents(AdType::Interstitial, AdAction::Show, from), c.shows) << c.what;
        // Read while the ad is still up, so nothing that happens on closing can enter the list.
        EXPECT_EQ(AdEvents(AdType::Interstitial, AdAction::Request, from), c.requests) << c.what;
        // The helper runs two more frames and fails if no ad is up by then, so the ad's duration
        // has to outlast them.
        ASSERT_TRUE(RunUntilClosed()) << c.what;
        Frames(2);
        EXPECT_EQ(Lines("HandleInterstitialClosed event received"), 1) << c.what;
        EXPECT_FALSE(Manager().isCrossPromoShow) << c.what;
    });
}

TEST_F(AdsMediator, RewardedRequestsTakeTheSourcesInOrderAndGrantOnce) {
    struct Case {
        const char* what;
        std::string fills;
        std::string shownUnit;
        std::vector<std::string> rewardedShows;  // RewardedVideo Show placements
        // Videos and rewarded interstitials log the same text, so the count adds up both walks:
        // units 10 and 11 give 2, all three videos 3, and three of each format 6.
        int videoRequests;                       // "add requested!" lines of the request itself
    };
    const std::string noVideos = Fill(10, false) + "," + Fill(11, false) + "," + Fill(12, false);
    const std::string noRewardedInterstitials =
        Fill(13, false) + "," + Fill(14, false) + "," + Fill(15, false);
    const std::vector<Case> cases = {
        {"the first video loaded", "", Unit(10), {"high"}, 0},
        {"only the third video loaded", Fill(10, false) + "," + Fill(11, false), Unit(12), {"default"}, 2},
        {"no video: the first rewarded interstitial", noVideos, Unit(13), {"Rewarded_Interstitial_high"}, 3},
        {"neither: the facade's own", noVideos + "," + noRewardedInterstitials, Unit(17), {}, 6},
    };
    ForEachFresh(cases, [&](const Case& c) {
        Start(c.fills);
        const int coins = ProfileKeys::Coins.Get();
        const int requestedBefore = Lines("add requested!");
        const size_t from = EventCount();
        RewardedAdsController::Request(1);  // the code of 1000 coins
        // Counted before any frame runs, so a reload after the ad closes is left out.
        EXPECT_EQ(Lines("add requested!") - requestedBefore, c.videoRequests) << c.what;
        EXPECT_EQ(AdEvents(AdType::RewardedVideo, AdAction::Show, from), c.rewardedShows) << c.what;
        Frames(2);
        EXPECT_EQ(network->fullScreenUnit(), c.shownUnit) << c.what;
        ASSERT_TRUE(RunUntilClosed()) << c.what;
        // Leaves time after the closing for a second grant to arrive, which the exact coin count
        // would then catch.
        Run(1.0);
        EXPECT_EQ(ProfileKeys::Coins.Get(), coins + 1000) << c.what << ": granted exactly once";
        EXPECT_EQ(Lines("No_Rewarded_Ad_Avaliable"), 0) << c.what;
    });
}

TEST_F(AdsMediator, TheFacadeStartsAFreshInterstitialWheneverItsOwnIsNotLoaded) {
    // The list gives the outcomes of successive loads: the one made during Start fails and later
    // ones fill.
    Start("\"" + Unit(16) + "\": {\"fill\": [false, true]}");
    // The question has a side effect: a false answer also starts a new request, so this line
    // already puts one in flight for the next call to replace.
    ASSERT_FALSE(AdMob::IsInterstitialReady()) << "the first load did not fill";
    const int loaded = Lines("HandleInterstitialLoaded event received.");
    // Asked again while that request is in flight: it is destroyed and another starts.
    EXPECT_FALSE(AdMob::IsInterstitialReady());
    // Long enough for both requests to have answered, so a single new line means that the replaced
    // one stayed silent.
    Run(1.0);
    EXPECT_EQ(Lines("HandleInterstitialLoaded event received."), loaded + 1)
        << "the destroyed one raises nothing";
    EXPECT_TRUE(AdMob::IsInterstitialReady());
}

TEST_F(AdsMediator, EmptyListsFallThroughAtOnce) {
    // An empty string differs from a missing key, which leaves the default unit in force. The
    // facade's units are not named here, so it keeps its defaults and can still serve at the end.
    Settings(R"({"bannerAdUnitIds": "", "RectbannerAdUnitIds": "", "interstitalAdUnitIds": "",
                 "rewardAdUnitIds": "", "rewardInterstitialAdUnitIds": ""})");
    Network("{" + kFast + "}");
    Services();
    Run(3.0);
    AdsMediatorManagerWex& m = Manager();
    const size_t from = EventCount();
    EXPECT_FALSE(m.playRewardedVideo());
    EXPECT_FALSE(m.playInterstitialRewardedVideo());
    EXPECT_FALSE(m.showInterstitial());
    m.showBanner();
    EXPECT_FALSE(m.isSmartBannerShowing);
    EXPECT_EQ(EventCount(), from) << "no unit, nothing reported";
    // The interstitial goes straight to the facade's own unit.
    m.ShowMediatorInterstitial();
    Frames(2);
    EXPECT_EQ(network->fullScreenUnit(), AdMob::interstitialID);
}

TEST_F(AdsMediator, MoreIdentifiersThanHandlersIsAConfigurationErrorAndTheWalkStopsAtTheHandlers) {
    Settings(R"({"rewardAdUnitIds": ")" + Unit(10) + "," + Unit(11) + R"("})");
    Network("{" + kFast + "," + Fill(10, false) + "}");
    engine::GameObject* root = engine::GameObject::Create("Ads");
    // The root stays inactive while the identifiers and the handler are assigned. Activating it
    // last starts the manager with both in place, and the mismatch is reported during that call.
    root->SetActive(false);
    auto* m = root->AddComponent<AdsMediatorManagerWex>();
    m->rewardAdUnitIds = {Unit(10), Unit(11)};
    auto* only =
        engine::GameObject::Create("RewardedVideo_high", root)->AddComponent<AdMob_RewardedVideoHandler>();
    only->SetEnabled(false);
    m->rewardedHandlers = {only};
    root->SetActive(true);
    EXPECT_TRUE(engine::Debug::Contains("configuration error"));
    Run(2.0);
    EXPECT_EQ(only->rewardAdUnitId, Unit(10));
    // Unit 11 is not refused by the network, so the false answer comes from the missing handler
    // and not from a failed load.
    EXPECT_FALSE(m->playRewardedVideo()) << "the second identifier has no handler to serve it";
}

TEST_F(AdsMediator, ASecondManagerRemovesItselfAndTheFirstStaysPublished) {
    Start("");
    AdsMediatorManagerWex* first = AdsMediatorManagerWex::instance.get();
    Services();  // the splash loaded again
    Frames(2);
    EXPECT_EQ(AdsMediatorManagerWex::instance.get(), first);
    int managers = 0;
    // A manager already marked for destruction may still be listed among the components, so it is
    // not counted.
    for (engine::Component* c : game->components())
        managers += dynamic_cast<AdsMediatorManagerWex*>(c) != nullptr && !c->destroyPending();
    EXPECT_EQ(managers, 1);
    // The rewarded sources were registered once: one video serves one request.
    RewardedAdsController::Request(1);
    // Counts from the start of the log, as no rewarded ad was shown before this request.
    EXPECT_EQ(AdEvents(AdType::RewardedVideo, AdAction::Show).size(), 1u);
}
