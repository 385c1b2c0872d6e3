#pragma once
// The game's entry point for banners and interstitials, and the last fallback
// of each kind: one interstitial and one rewarded ad of its own. The static
// operations forward to the mediation manager when one is published; the
// component (created with the ad services at the splash, surviving scene
// loads) initialises the ad network before its first frame, loads the two
// fallback ads, and each frame turns an earned fallback reward into the
// reward dispatch.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdInterstitial.h"
#include "engine/sdk/AdRewarded.h"

class AdMob : public engine::Component {
public:
    static std::unique_ptr<engine::AdInterstitial> interstitial;
    static std::unique_ptr<engine::AdRewarded> rewardedAd;
    // The fallback units: test units until the ad settings component copies the configured ones.
    static std::string interstitialID;
    static std::string rewardedAdID;
    static std::atomic<bool> isGiveReward;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void ShowInterstitial();
    static void bannerShow();
    static void bannerHide();
    static void RectbannerShow();
    static void RectbannerHide();

    static bool ShowAdMobSimpleInterstitial();
    static bool ShowRewardedAdmob();
    // True when the fallback interstitial is loaded; otherwise starts a new one
    // (destroying the one that may still be loading) and answers false.
    static bool IsInterstitialReady();
    static void RequestInterstitial();
    static void CreateAndLoadRewardedAd();

private:
    static engine::Ref<AdMob> published_;  // the facade whose object owns the fallback ads
    static unsigned interstitialGeneration_;
    static unsigned rewardedGeneration_;
};
