/*
 * Copies the fallback units into the ad facade's static fields and keeps a single instance alive
 * across scene loads.
 */
#include "game/ads/AdsIds_Brasket.h"

#include "engine/core/Template.h"
#include "engine/sdk/Analytics.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdUnitIds.h"

engine::Ref<AdsIds_Brasket> AdsIds_Brasket::kept_;

void AdsIds_Brasket::Awake() {
    if (adMobInterstitial.empty()) adMobInterstitial = AdUnitIds::adMobInterstitial;
    if (adMobRewarded.empty()) adMobRewarded = AdUnitIds::adMobRewarded;
    // Must stay above the check for an earlier instance, since that branch returns early.
    AdMob::interstitialID = adMobInterstitial;
    AdMob::rewardedAdID = adMobRewarded;
    if (kept_ && kept_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    kept_ = this;
    engine::SurviveSceneLoads(gameObject());
}

void AdsIds_Brasket::Start() { engine::Analytics::Initialize("started with the ad settings"); }
