/*
 * Keeps one fallback interstitial and one fallback rewarded ad loaded in static members, and
 * passes the ordinary interstitial and banner calls to the mediation manager. Ad events go through
 * OnMain to the main thread, tagged with the generation their ad was created under; each request
 * raises that number, so late events of a replaced ad are dropped. An earned reward travels
 * through the isGiveReward flag to the next Update. The first component to wake is published, and
 * its OnDestroy releases both ads.
 */
#include "game/ads/AdMob.h"

#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/sdk/AdNetwork.h"
#include "game/ads/AdUnitIds.h"
#include "game/ads/AdsMediatorManagerWex.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/analytics/Data_Vey.h"

using engine::AdNetwork;
using engine::Debug;

std::unique_ptr<engine::AdInterstitial> AdMob::interstitial;
std::unique_ptr<engine::AdRewarded> AdMob::rewardedAd;
std::string AdMob::interstitialID = AdUnitIds::kTestInterstitialUnit;
std::string AdMob::rewardedAdID = AdUnitIds::kTestRewardedUnit;
std::atomic<bool> AdMob::isGiveReward{false};
engine::Ref<AdMob> AdMob::published_;
unsigned AdMob::interstitialGeneration_ = 0;
unsigned AdMob::rewardedGeneration_ = 0;

namespace {
// Hands an event raised on the network's thread to the main thread, where it
// runs only if the ad it came from is still the facade's current one.
void OnMain(const unsigned* generation, unsigned expected, std::function<void()> step) {
    AdNetwork::RunOnMainThread([generation, expected, step = std::move(step)] {
        // Compared when the step runs, not when it is posted: if ad 3 has been replaced by ad 4
        // meanwhile, its queued events do nothing. The pointer refers to a static counter, so it
        // stays valid.
        if (*generation == expected) step();
    });
}
}  // namespace

void AdMob::Awake() {
    // The first instance keeps the role; OnDestroy of any other returns without touching the
    // shared ads.
    if (!published_) published_ = this;
}

void AdMob::Start() {
    AdNetwork::SetAppPauseWhileShowing(true);
    // The result is ignored, and both loads below are requested without waiting for it.
    AdNetwork::Initialize([](const engine::AdInitStatus&) {});
    engine::SurviveSceneLoads(gameObject());
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void AdMob::Update() {
    // The exchange reads and clears in one go, so a reward is dispatched once; several earned
    // before the same Update count as one.
    if (isGiveReward.exchange(false)) Data_Vey::RewardedAdWatched();
}

// The fallback ads end with the facade that loaded them, so none outlives the
// network (or the engine) it posts its events to.
void AdMob::OnDestroy() {
    if (published_.get() != this) return;
    if (interstitial) interstitial->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
    interstitial.reset();
    rewardedAd.reset();
    // Events already queued for the destroyed ads no longer match, so a late close cannot request
    // a new interstitial after the teardown.
    ++interstitialGeneration_;
    ++rewardedGeneration_;
    published_.reset();
}

void AdMob::ShowInterstitial() {
    // Without a published manager the call does nothing; the fallback interstitial is shown only
    // through ShowAdMobSimpleInterstitial. The banner calls below follow the same pattern.
    if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get()) m->ShowMediatorInterstitial();
}
void AdMob::bannerShow() {
    if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get()) m->showBanner();
}
void AdMob::bannerHide() {
    if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get()) m->hideBanner();
}
void AdMob::RectbannerShow() {
    if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get()) m->ShowRectBanner();
}
void AdMob::RectbannerHide() {
    if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get()) m->HideRectBanner();
}

void AdMob::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
    // Raised before the new ad is built, so events of the old one are cut off even if construction
    // throws. In that case interstitial stays null, and the next IsInterstitialReady tries again.
    const unsigned generation = ++interstitialGeneration_;
    try {
        interstitial = std::make_unique<engine::AdInterstitial>(interstitialID);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("The fallback interstitial has no ad: ") + e.what());
        return;
    }
    const unsigned* current = &interstitialGeneration_;
    interstitial->OnLoaded() += [current, generation] {
        OnMain(current, generation, [] { Debug::Log("HandleInterstitialLoaded event received."); });
    };
    interstitial->OnFailedToLoad() += [current, generation](const engine::AdError& error) {
        // The text is copied now, since the step runs later and must not depend on the error
        // object.
        OnMain(current, generation, [message = error.GetMessage()] {
            Debug::Log("HandleInterstitialFailedToLoad event received with message: " + message);
        });
    };
    interstitial->OnOpening() += [current, generation] {
        OnMain(current, generation, [] {
            Debug::Log("HandleInterstitialOpened event received");
            Data_Vey::LogEvent("Admob_Interstitial_Shown_SimpleAd");
        });
    };
    interstitial->OnClosed() += [current, generation] {
        OnMain(current, generation, [] {
            // Loads the next ad as soon as one closes. This raises the generation, so anything
            // still queued for the closed ad is dropped.
            RequestInterstitial();
            Debug::Log("HandleInterstitialClosed event received");
        });
    };
    // Comes after the subscriptions, so no event of the load is missed.
    interstitial->LoadAd(engine::AdRequest{});
}

// The previous rewarded ad is released first, so a failed show does not leave
// an ad object with live subscriptions behind.
void AdMob::CreateAndLoadRewardedAd() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    const unsigned generation = ++rewardedGeneration_;
    try {
        rewardedAd = std::make_unique<engine::AdRewarded>(rewardedAdID);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("The fallback rewarded ad has no ad: ") + e.what());
        return;
    }
    const unsigned* current = &rewardedGeneration_;
    rewardedAd->OnOpening() += [current, generation] {
        OnMain(current, generation, [] { Data_Vey::LogEvent("Admob_Rewarded_Shown_SimpleAd"); });
    };
    rewardedAd->OnUserEarnedReward() += [current, generation](const engine::AdReward&) {
        // Only sets the flag; Update does the dispatch.
        OnMain(current, generation, [] { isGiveReward = true; });
    };
    // No close handler is attached, unlike the interstitial; ShowRewardedAdmob requests a new ad
    // when it finds none loaded.
    rewardedAd->LoadAd(engine::AdRequest{});
}

bool AdMob::IsInterstitialReady() {
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

bool AdMob::ShowAdMobSimpleInterstitial() {
    if (!IsInterstitialReady()) return false;
    // Set before Show, so it already holds when the ad opens. The rewarded ad uses the same flag.
    AppOpenAdManager::isInterstialAdPresent = true;
    interstitial->Show();
    return true;
}

bool AdMob::ShowRewardedAdmob() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        AppOpenAdManager::isInterstialAdPresent = true;
        rewardedAd->Show();
        return true;
    }
    // This call shows nothing even if the new ad loads quickly; the caller gets false and has to
    // ask again. An ad still loading is destroyed and replaced.
    CreateAndLoadRewardedAd();
    Debug::Log("Rewarded ad is not ready yet");
    return false;
}
