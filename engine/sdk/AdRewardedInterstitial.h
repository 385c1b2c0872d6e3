#pragma once
// A rewarded interstitial of the ad network. It exists only once loaded: the
// static Load hands the loaded ad (or the error) to its completion callback on
// the network's thread. Show takes the reward callback, called once when the
// ad was watched to the end, before OnDismissed. An ad shows once. While it
// covers the screen the application is paused.
//
// Any thread may call its methods. Its events are raised on the network's own
// thread; Destroy() (or releasing the last reference) stops them, also from
// inside one of its own handlers, and releases the handlers.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AdEvent.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

class AdCore;

class AdRewardedInterstitial {
public:
    // Exactly one of `ad` and `error` is set.
    using LoadCallback =
        std::function<void(std::shared_ptr<AdRewardedInterstitial> ad, std::optional<AdError> error)>;
    using RewardCallback = std::function<void(const AdReward& reward)>;

    // Starts a load of `unitId`. Throws std::invalid_argument for an empty unit id.
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback onComplete);

    ~AdRewardedInterstitial();
    AdRewardedInterstitial(const AdRewardedInterstitial&) = delete;
    AdRewardedInterstitial& operator=(const AdRewardedInterstitial&) = delete;

    // Shows the ad; a second show, or one while another ad covers the screen,
    // raises OnFailedToPresent.
    void Show(RewardCallback onReward);
    void Destroy();

    AdEvent<const AdValue&>& OnPaid();
    AdEvent<const AdError&>& OnFailedToPresent();
    AdEvent<>& OnPresented();
    AdEvent<>& OnImpression();
    AdEvent<>& OnDismissed();

    const std::string& unitId() const;

    struct Token;  // lets only the network create loaded ads
    AdRewardedInterstitial(const Token&, std::shared_ptr<AdCore> core);

private:
    std::shared_ptr<AdCore> core_;
};

}  // namespace engine
