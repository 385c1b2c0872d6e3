#pragma once
// One rewarded-interstitial unit of the mediation manager. Created disabled
// under the manager's object by the ad services (it survives scene loads
// itself); the manager's bring-up sets its unit and wait and enables it, and
// after `waitTime` it loads its first ad. The earned reward is handed to the
// main thread through `isrewardedAd`, consumed once by the next frame.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdRewardedInterstitial.h"

class AdMob_RewardedInderstitialHandler : public engine::Component {
public:
    std::string rewardAdUnitId;
    std::shared_ptr<engine::AdRewardedInterstitial> rewardedAd;  // none until a load succeeds
    float waitTime = 0.025f;
    bool isLoaded = false;
    std::atomic<bool> isrewardedAd{false};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void requestAd();
    // Shows the loaded ad and answers true; otherwise loads again and answers false.
    bool playRewardedVideo();
    void ShowRewardedAdmob();
    const std::string& getAdId() const { return rewardAdUnitId; }

private:
    engine::Routine RequestAfterWait();
    void OnLoadCompleted(std::shared_ptr<engine::AdRewardedInterstitial> ad);
    void OnFailedToPresent(const std::weak_ptr<engine::AdRewardedInterstitial>& ad);
    void Show();

    // The ad on screen, kept alive until it is dismissed or fails: the load
    // started at its reward replaces `rewardedAd` while it is still watched.
    std::shared_ptr<engine::AdRewardedInterstitial> onScreen_;
};
