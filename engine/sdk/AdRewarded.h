#pragma once
// A full-screen rewarded video of the ad network. Game code creates one per
// unit, loads it and shows it; watched to the end (or, in a window, to the end
// of its countdown) it raises OnUserEarnedReward once, before OnClosed. An ad
// shows once; load again for the next show. While it covers the screen the
// application is paused.
//
// Any thread may call its methods. Its events are raised on the network's own
// thread; Destroy() (or the destructor) stops them, also from inside one of
// its own handlers, and releases the handlers.
#include <memory>
#include <string>

#include "engine/sdk/AdEvent.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

class AdCore;

class AdRewarded {
public:
    // Throws std::invalid_argument for an empty unit id.
    explicit AdRewarded(const std::string& unitId);
    ~AdRewarded();
    AdRewarded(const AdRewarded&) = delete;
    AdRewarded& operator=(const AdRewarded&) = delete;

    // Loads (again): the same object can be loaded after each show.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows a loaded ad; otherwise raises OnFailedToShow.
    void Show();
    void Destroy();

    AdEvent<>& OnLoaded();
    AdEvent<const AdError&>& OnFailedToLoad();
    AdEvent<>& OnOpening();
    AdEvent<const AdError&>& OnFailedToShow();
    AdEvent<const AdReward&>& OnUserEarnedReward();
    AdEvent<>& OnClosed();
    AdEvent<const AdValue&>& OnPaid();

    const std::string& unitId() const;

private:
    std::shared_ptr<AdCore> core_;
};

}  // namespace engine
