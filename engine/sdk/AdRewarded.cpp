/*
 * Gives game code a handle on a rewarded ad whose state and events live in a shared AdCore
 * obtained from the current hub. Loading and showing pass that core to the hub, while the event
 * accessors return references into the core, valid only as long as it lives.
 */
#include "engine/sdk/AdRewarded.h"

#include "engine/sdk/AdCore.h"
#include "engine/sdk/AdHub.h"

namespace engine {

AdRewarded::AdRewarded(const std::string& unitId)
    : core_(AdHub::CreateOnCurrent(AdFormat::Rewarded, unitId)) {}

AdRewarded::~AdRewarded() { Destroy(); }

void AdRewarded::LoadAd(const AdRequest&) {
    // The locked pointer keeps the hub alive through the call; with the hub gone, nothing is
    // loaded.
    if (const auto hub = core_->hub.lock()) hub->Load(core_);
}

bool AdRewarded::IsLoaded() const {
    return !core_->destroyed() && core_->With([](AdCore::State& s) { return s.loaded; });
}

void AdRewarded::Show() {
    if (const auto hub = core_->hub.lock()) hub->Show(core_);
}

void AdRewarded::Destroy() { core_->Destroy(); }

AdEvent<>& AdRewarded::OnLoaded() { return core_->loaded; }
AdEvent<const AdError&>& AdRewarded::OnFailedToLoad() { return core_->failedToLoad; }
AdEvent<>& AdRewarded::OnOpening() { return core_->opening; }
AdEvent<const AdError&>& AdRewarded::OnFailedToShow() { return core_->failedToShow; }
AdEvent<const AdReward&>& AdRewarded::OnUserEarnedReward() { return core_->earnedReward; }
AdEvent<>& AdRewarded::OnClosed() { return core_->closed; }
AdEvent<const AdValue&>& AdRewarded::OnPaid() { return core_->paid; }

const std::string& AdRewarded::unitId() const { return core_->unitId; }

}  // namespace engine
