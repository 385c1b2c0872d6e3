#include "game/ads/AdsIds_Brasket.h"

#include "engine/sdk/Analytics.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdUnitIds.h"

void AdsIds_Brasket::Awake() {
    // The units in force: the settings file's, or the built-in test units.
    if (adMobInterstitial.empty()) adMobInterstitial = AdUnitIds::adMobInterstitial;
    if (adMobRewarded.empty()) adMobRewarded = AdUnitIds::adMobRewarded;
    AdMob::interstitialID = adMobInterstitial;
    AdMob::rewardedAdID = adMobRewarded;
}

void AdsIds_Brasket::Start() { engine::Analytics::Initialize("started by the ad settings"); }
