#pragma once
// One interstitial unit of the mediation manager. Created disabled under the
// manager's object by the ad services; the manager's bring-up sets its unit and
// enables it, and its first frame loads the first interstitial. A closed
// interstitial loads the next one at once. The ad's events arrive on the ad
// network's thread and are handed to the main thread.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdInterstitial.h"

class AdMob_InterstitialHandler : public engine::Component {
public:
    std::string interstitialID;
    std::unique_ptr<engine::AdInterstitial> interstitial;
    bool dontDestroyOnLoad = false;

    void Start() override;
    void OnDestroy() override;

    // Destroys the current interstitial (loaded, loading or shown) and loads a new one.
    void requestInterstitial();
    // Shows the interstitial if it is loaded; otherwise does nothing.
    void ShowInterstitial();
    bool IsInterstitialReady() const;

private:
    void Subscribe(engine::AdInterstitial& ad);
    void Release();

    unsigned adGeneration_ = 0;  // drops queued events of an interstitial destroyed since
};
