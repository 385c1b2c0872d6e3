/*
 * Keeps one rewarded video loaded and passes its reward on to the analytics side. A single ad
 * object is created after the initial wait, subscribed to once and then reloaded for each further
 * video. Closing a video requests the next, and a show request that finds nothing loaded may do so
 * too, depending on the method called. The reward travels from the ad's callback through
 * isGiveReward to Update.
 */
#include "game/ads/AdMob_RewardedVideoHandler.h"

#include "engine/core/Debug.h"
#include "engine/sdk/AdNetwork.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/analytics/Data_Vey.h"

using engine::AdNetwork;
using engine::Debug;

void AdMob_RewardedVideoHandler::Start() { StartRoutine(CreateAfterWait()); }

void AdMob_RewardedVideoHandler::Update() {
    if (isGiveReward.exchange(false)) Data_Vey::RewardedAdWatched();
}

void AdMob_RewardedVideoHandler::OnDestroy() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
}

engine::Routine AdMob_RewardedVideoHandler::CreateAfterWait() {
    co_await engine::WaitForSeconds{waitTime};
    // If creation throws, rewardedAd stays empty: Loaded() then answers false and requestAd
    // returns at once, so the handler stays idle without further checks.
    try {
        rewardedAd = std::make_unique<engine::AdRewarded>(rewardAdUnitId);
    } catch (const std::exception& e) {
        Debug::LogWarning("Rewarded video " + name() + " has no ad: " + e.what());
        co_return;
    }
    // Subscribed before the first load so that its events are not missed. Later loads reuse the
    // same object, so subscribing again would run each step twice.
    Subscribe(*rewardedAd);
    requestAd();
}

void AdMob_RewardedVideoHandler::Subscribe(engine::AdRewarded& ad) {
    const engine::Ref<AdMob_RewardedVideoHandler> self(this);
    auto onMain = [self](auto step) {
        AdNetwork::RunOnMainThread([self, step] {
            if (AdMob_RewardedVideoHandler* h = self.get()) step(*h);
        });
    };
    ad.OnLoaded() += [onMain] {
        onMain([](AdMob_RewardedVideoHandler&) { Debug::Log("HandleRewardedAdLoaded event received"); });
    };
    ad.OnOpening() += [onMain] {
        onMain([](AdMob_RewardedVideoHandler& h) {
            Debug::Log("HandleRewardedAdOpening event received");
            Data_Vey::LogEvent("Admob_" + h.name() + "_Shown");
        });
    };
    ad.OnFailedToShow() += [onMain](const engine::AdError& error) {
        onMain([message = error.GetMessage()](AdMob_RewardedVideoHandler&) {
            Debug::Log("HandleRewardedAdFailedToShow event received with message: " + message);
        });
    };
    ad.OnUserEarnedReward() += [onMain](const engine::AdReward&) {
        // Only marks the reward; Update dispatches it and clears the mark.
        onMain([](AdMob_RewardedVideoHandler& h) { h.isGiveReward = true; });
    };
    ad.OnClosed() += [onMain] {
        onMain([](AdMob_RewardedVideoHandler& h) {
            Debug::Log("HandleRewardedAdClosed event received");
            h.requestAd();
        });
    };
}

void AdMob_RewardedVideoHandler::requestAd() {
    if (!rewardedAd) return;  // still waiting for its first load
    rewardedAd->LoadAd(engine::AdRequest{});
    Debug::Log("add requested!");
}

bool AdMob_RewardedVideoHandler::ShowRewardedAdmobCheck() {
    if (!Loaded()) {
        requestAd();
        return false;
    }
    AppOpenAdManager::isInterstialAdPresent = true;
    rewardedAd->Show();
    return true;
}

// Unlike ShowRewardedAdmobCheck, a call that finds no loaded video starts no load and just answers
// false.
bool AdMob_RewardedVideoHandler::playRewardedVideo() {
    if (!Loaded()) return false;
    ShowRewardedAdmob();
    return true;
}

void AdMob_RewardedVideoHandler::ShowRewardedAdmob() {
    if (!Loaded()) {
        requestAd();
        return;
    }
    AppOpenAdManager::isInterstialAdPresent = true;
    rewardedAd->Show();
    if (Loaded()) requestAd();
}
