/*
 * Forwards an interstitial's calls to a shared AdCore, which holds its load state and events, and
 * to the hub that core points at. The constructor gets the core from the current hub. Loading and
 * showing lock the core's weak hub reference first, so both do nothing once the hub is gone.
 */
#include "engine/sdk/AdInterstitial.h"

#include "engine/sdk/AdCore.h"
#include "engine/sdk/AdHub.h"

namespace engine {

AdInterstitial::AdInterstitial(const std::string& unitId)
    : core_(AdHub::CreateOnCurrent(AdFormat::Interstitial, unitId)) {}

AdInterstitial::~AdInterstitial() { Destroy(); }

void AdInterstitial::LoadAd(const AdRequest&) {
    if (const auto hub = core_->hub.lock()) hub->Load(core_);
}

// The destroyed check comes first, so a destroyed ad reads as not loaded without its state being
// consulted.
bool AdInterstitial::IsLoaded() const {
    return !core_->destroyed() && core_->With([](AdCore::State& s) { return s.loaded; });
}

void AdInterstitial::Show() {
    if (const auto hub = core_->hub.lock()) hub->Show(core_);
}

void AdInterstitial::Destroy() { core_->Destroy(); }

AdEvent<>& AdInterstitial::OnLoaded() { return core_->loaded; }
AdEvent<const AdError&>& AdInterstitial::OnFailedToLoad() { return core_->failedToLoad; }
AdEvent<>& AdInterstitial::OnOpening() { return core_->opening; }
AdEvent<const AdError&>& AdInterstitial::OnFailedToShow() { return core_->failedToShow; }
AdEvent<>& AdInterstitial::OnClosed() { return core_->closed; }
AdEvent<const AdValue&>& AdInterstitial::OnPaid() { return core_->paid; }

const std::string& AdInterstitial::unitId() const { return core_->unitId; }

}  // namespace engine
