/*
 * Loads a rewarded interstitial, shows it on request and turns the earned reward into one
 * dispatch. Unlike a reusable ad object, each successful load delivers a new ad, which
 * OnLoadCompleted stores and subscribes to. isLoaded says whether the stored ad may still be
 * shown, because rewardedAd keeps pointing at a used ad until the next load succeeds. Network
 * callbacks are queued for the main thread and check there that the handler still exists.
 */
#include "game/ads/AdMob_RewardedInderstitialHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/sdk/AdNetwork.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/analytics/Data_Vey.h"

using engine::AdNetwork;
using engine::AdRewardedInterstitial;
using engine::Debug;

void AdMob_RewardedInderstitialHandler::Awake() { engine::SurviveSceneLoads(gameObject()); }

void AdMob_RewardedInderstitialHandler::Start() { StartRoutine(RequestAfterWait()); }

void AdMob_RewardedInderstitialHandler::Update() {
    // The exchange reads and clears the flag in one step, so a reward is not dispatched again on
    // the next frame.
    if (isrewardedAd.exchange(false)) Data_Vey::RewardedAdWatched();
}

void AdMob_RewardedInderstitialHandler::OnDestroy() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    onScreen_.reset();
}

engine::Routine AdMob_RewardedInderstitialHandler::RequestAfterWait() {
    co_await engine::WaitForSeconds{waitTime};
    requestAd();
}

void AdMob_RewardedInderstitialHandler::requestAd() {
    const engine::Ref<AdMob_RewardedInderstitialHandler> self(this);
    try {
        AdRewardedInterstitial::Load(
            rewardAdUnitId, engine::AdRequest{},
            [self](std::shared_ptr<AdRewardedInterstitial> ad, std::optional<engine::AdError>) {
                AdNetwork::RunOnMainThread([self, ad = std::move(ad)] {
                    if (AdMob_RewardedInderstitialHandler* h = self.get()) h->OnLoadCompleted(ad);
                });
            });
    } catch (const std::exception& e) {
        Debug::LogWarning("Rewarded interstitial " + name() + " cannot load: " + e.what());
        return;
    }
    Debug::Log("add requested!");
}

// On the main thread. A load that failed leaves no ad to show; no retry.
void AdMob_RewardedInderstitialHandler::OnLoadCompleted(std::shared_ptr<AdRewardedInterstitial> ad) {
    // An earlier ad may remain in rewardedAd, but with isLoaded false playRewardedVideo asks for a
    // new load instead of showing it.
    if (!ad) {
        isLoaded = false;
        return;
    }
    rewardedAd = ad;
    isLoaded = true;
    const engine::Ref<AdMob_RewardedInderstitialHandler> self(this);
    // Held weakly because the ad stores the callback that captures this; a shared pointer there
    // would make the ad own itself and never be freed.
    const std::weak_ptr<AdRewardedInterstitial> which = ad;
    auto onMain = [self](auto step) {
        AdNetwork::RunOnMainThread([self, step] {
            if (AdMob_RewardedInderstitialHandler* h = self.get()) step(*h);
        });
    };
    ad->OnPaid() += [](const engine::AdValue&) {};
    ad->OnFailedToPresent() += [onMain, which](const engine::AdError&) {
        onMain([which](AdMob_RewardedInderstitialHandler& h) { h.OnFailedToPresent(which); });
    };
    ad->OnPresented() += [onMain] {
        onMain([](AdMob_RewardedInderstitialHandler&) {
            Debug::Log("Rewarded interstitial ad has presented.");
        });
    };
    ad->OnDismissed() += [onMain] {
        onMain([](AdMob_RewardedInderstitialHandler& h) {
            Debug::Log("Rewarded interstitial ad has dismissed presentation.");
            h.onScreen_.reset();
        });
    };
}

// An ad that could not be presented cannot be shown again: it no longer counts
// as loaded, and a new one is requested (unless a newer ad has replaced it).
void AdMob_RewardedInderstitialHandler::OnFailedToPresent(const std::weak_ptr<AdRewardedInterstitial>& ad) {
    Debug::Log("Rewarded interstitial ad has failed to present." + name());
    if (onScreen_ == ad.lock()) onScreen_.reset();
    // If a newer ad has been stored meanwhile, its isLoaded must stay as it is, so nothing is
    // reset or requested for the old one.
    if (!rewardedAd || rewardedAd != ad.lock()) return;
    isLoaded = false;
    requestAd();
}

bool AdMob_RewardedInderstitialHandler::playRewardedVideo() {
    // Both tests are needed: after a reward rewardedAd is still set while the next load runs, and
    // only isLoaded shows that it is spent.
    if (!rewardedAd || !isLoaded) {
        isLoaded = false;
        requestAd();
        return false;
    }
    Show();
    return true;
}

void AdMob_RewardedInderstitialHandler::ShowRewardedAdmob() {
    if (!rewardedAd) {
        requestAd();
        return;
    }
    Show();
}

void AdMob_RewardedInderstitialHandler::Show() {
    AppOpenAdManager::isInterstialAdPresent = true;
    const engine::Ref<AdMob_RewardedInderstitialHandler> self(this);
    onScreen_ = rewardedAd;
    rewardedAd->Show([self](const engine::AdReward&) {
        AdNetwork::RunOnMainThread([self] {
            AdMob_RewardedInderstitialHandler* h = self.get();
            if (!h) return;
            // Cleared before the new request, so playRewardedVideo cannot present the spent ad
            // while that load is pending.
            h->isLoaded = false;
            h->isrewardedAd = true;
            h->requestAd();
        });
    });
}
