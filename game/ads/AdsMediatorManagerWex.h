#pragma once
// Decides which ad unit serves a request. For each format it holds the unit
// identifiers in priority order and one handler per unit; a request walks the
// list, uses the first unit with a loaded ad and asks the units without one to
// load again. An interstitial nobody can serve falls back to the facade's own
// interstitial, then to the cross-promotion. Created with its handlers by the
// ad services at the splash; it survives scene loads, brings the handlers up
// on a fixed timetable, and a second manager (its scene loaded again) removes
// itself. Main thread only: it reads only the state the handlers recorded.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/AdMob_BannerHandler.h"
#include "game/ads/AdMob_InterstitialHandler.h"
#include "game/ads/AdMob_RewardedInderstitialHandler.h"
#include "game/ads/AdMob_RewardedVideoHandler.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/BannerSize.h"
#include "game/ads/InterstitialPromotion.h"

class AdsMediatorManagerWex : public engine::Component {
public:
    static engine::Ref<AdsMediatorManagerWex> instance;

    BannerSize m_bannerSize = BannerSize::SmartBanner;
    BannerPosition m_bannerPosition = BannerPosition::Bottom;

    std::vector<std::string> bannerAdUnitIds;
    std::vector<std::string> RectbannerAdUnitIds;
    std::vector<std::string> interstitalAdUnitIds;
    std::vector<std::string> rewardAdUnitIds;
    std::vector<std::string> rewardInterstitialAdUnitIds;

    // One handler per identifier, same order; expected disabled until the bring-up enables them.
    std::vector<engine::Ref<AdMob_BannerHandler>> bannerHandlers;
    std::vector<engine::Ref<AdMob_BannerHandler>> RectbannerHandlers;
    std::vector<engine::Ref<AdMob_InterstitialHandler>> interHandlers;
    std::vector<engine::Ref<AdMob_RewardedVideoHandler>> rewardedHandlers;
    std::vector<engine::Ref<AdMob_RewardedInderstitialHandler>> RewardedInderstitialHandlers;

    engine::Ref<AdMob_BannerHandler> currentBannerHandler;
    engine::Ref<AdMob_BannerHandler> currentRectBannerHandler;
    bool isSmartBannerShowing = false;  // from a banner show until the banners are hidden
    bool isRectBannerShowing = false;

    // The cross-promotion standing in for an interstitial (none until it exists).
    engine::Ref<InterstitialPromotion> promotionHandler;
    engine::Ref<engine::GameObject> PromotionObject;
    bool isCrossPromoShow = false;  // set when the promotion stands in; its close action clears it

    void Awake() override;

    void ShowMediatorInterstitial();
    bool showInterstitial();
    void showBanner();
    void hideBanner();
    void ShowRectBanner();
    void HideRectBanner();
    bool playRewardedVideo();
    bool playInterstitialRewardedVideo();

    void bannerLogRequest(int i, const std::string& BannerName);
    void bannerLog(int i, const std::string& BannerName);
    void interLogRequest(int i, int value);  // value 0: a Request, 1: a Show

    // The placement text of list index i: "high", "medium", then "default".
    static std::string PlacementOf(int i);

private:
    engine::Routine initializeAds();
    engine::Routine initialize_RectbannerAds();
    engine::Routine initialize_bannerAds();
    engine::Routine initialize_interstitialAds();
    engine::Routine initialize_rewardAds();
    engine::Routine initialize_InterstitialrewardAds();

    // Units a list can use: each needs an identifier and a handler. A shortfall
    // of handlers is a configuration error, logged once when the manager wakes.
    template <class H>
    static size_t Usable(const std::vector<std::string>& ids, const std::vector<engine::Ref<H>>& handlers) {
        return ids.size() < handlers.size() ? ids.size() : handlers.size();
    }
    void CheckConfiguration() const;
    void ShowBannerOf(std::vector<engine::Ref<AdMob_BannerHandler>>& handlers,
                      const std::vector<std::string>& ids, engine::Ref<AdMob_BannerHandler>& current,
                      bool& showing, const std::string& bannerName);
    static void HideBannersOf(std::vector<engine::Ref<AdMob_BannerHandler>>& handlers, bool& showing);
    void RegisterRewardedSources();
};
