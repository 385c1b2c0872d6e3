#pragma once
// One rewarded-video unit of the mediation manager. Created disabled under the
// manager's object by the ad services; the manager's bring-up sets its unit and
// wait and enables it. After `waitTime` it creates the unit's rewarded ad and
// loads it; a closed video loads the next one. The earned reward is handed to
// the main thread through `isGiveReward`, which the next frame consumes once
// and turns into the reward dispatch.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdRewarded.h"

class AdMob_RewardedVideoHandler : public engine::Component {
public:
    std::string rewardAdUnitId;
    std::unique_ptr<engine::AdRewarded> rewardedAd;
    float waitTime = 0.025f;  // seconds from the first frame to the first load
    std::atomic<bool> isGiveReward{false};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void requestAd();
    // Shows a loaded video and answers true; otherwise loads again and answers false.
    bool ShowRewardedAdmobCheck();
    bool playRewardedVideo();
    void ShowRewardedAdmob();
    const std::string& getAdId() const { return rewardAdUnitId; }

private:
    engine::Routine CreateAfterWait();
    void Subscribe(engine::AdRewarded& ad);
    bool Loaded() const { return rewardedAd && rewardedAd->IsLoaded(); }
};
