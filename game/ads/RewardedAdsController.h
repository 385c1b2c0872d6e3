#pragma once
// The one door to a rewarded video. A screen stores its purpose code in
// Data_Vey::AdType and asks for a video; the controller tries the rewarded
// sources in order and, when none can start a video, sends the log event
// "No_Rewarded_Ad_Avaliable" and nothing is granted. The sources (the ad
// network's handlers) register themselves here; with none registered every
// request takes the no-video path. Created with the persistent services.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

class RewardedAdsController : public engine::Component {
public:
    static engine::Ref<RewardedAdsController> Instance;

    // A rewarded source: starts a video and returns true, or returns false
    // when it has nothing to show.
    using Source = std::function<bool()>;
    static void AddSource(Source source);
    static void ClearSources();

    void Awake() override;
    void ShowRewardedAd();
    void ShowRewarded() { ShowRewardedAd(); }

    // Sets the purpose code and requests a video: what every video button does.
    // Without a published controller the request is the no-video path too.
    static void Request(int purpose);

private:
    static std::vector<Source>& Sources();
};
