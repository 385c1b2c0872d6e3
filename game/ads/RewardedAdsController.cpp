/*
 * Request stores the purpose, then the published controller walks the source list in registration
 * order until one starts a video.
 */
#include "game/ads/RewardedAdsController.h"

#include "engine/core/Template.h"
#include "game/analytics/Data_Vey.h"

engine::Ref<RewardedAdsController> RewardedAdsController::Instance;

std::vector<RewardedAdsController::Source>& RewardedAdsController::Sources() {
    // Built on first use, so a source can register before a controller exists.
    static std::vector<Source> sources;
    return sources;
}

void RewardedAdsController::AddSource(Source source) { Sources().push_back(std::move(source)); }
void RewardedAdsController::ClearSources() { Sources().clear(); }

void RewardedAdsController::Awake() {
    engine::SurviveSceneLoads(gameObject());
    if (!Instance) Instance = this;
}

void RewardedAdsController::ShowRewardedAd() {
    // An empty function is skipped, since calling it would throw.
    for (const Source& source : Sources())
        if (source && source()) return;
    Data_Vey::LogEvent("No_Rewarded_Ad_Avaliable");
}

void RewardedAdsController::Request(int purpose) {
    // Stored first, because the grant reads AdType to pick the reward.
    Data_Vey::AdType = purpose;
    if (RewardedAdsController* c = Instance.get())
        c->ShowRewardedAd();
    else
        Data_Vey::LogEvent("No_Rewarded_Ad_Avaliable");
}
