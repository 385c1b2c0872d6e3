#pragma once
// A full-screen interstitial of the ad network. Game code creates one per
// unit, loads it, and shows it once it is loaded; an ad shows once, so a new
// one is loaded for the next show. While it covers the screen the application
// is paused (see AdNetwork::SetAppPauseWhileShowing).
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

class AdInterstitial {
public:
    // Throws std::invalid_argument for an empty unit id.
    explicit AdInterstitial(const std::string& unitId);
    ~AdInterstitial();
    AdInterstitial(const AdInterstitial&) = delete;
    AdInterstitial& operator=(const AdInterstitial&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows a loaded ad; otherwise raises OnFailedToShow.
    void Show();
    void Destroy();

    AdEvent<>& OnLoaded();
    AdEvent<const AdError&>& OnFailedToLoad();
    AdEvent<>& OnOpening();
    AdEvent<const AdError&>& OnFailedToShow();
    AdEvent<>& OnClosed();
    AdEvent<const AdValue&>& OnPaid();

    const std::string& unitId() const;

private:
    std::shared_ptr<AdCore> core_;
};

}  // namespace engine
