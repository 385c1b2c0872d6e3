/*
 * Turns a loaded core into a rewarded interstitial for the game. Load asks the current hub for a
 * static load and wraps the core it delivers, or passes the error on; Show stores the reward
 * callback in the core's state and then hands the core to the hub.
 */
#include "engine/sdk/AdRewardedInterstitial.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/sdk/AdCore.h"
#include "engine/sdk/AdHub.h"

namespace engine {

// Defined only here, so code elsewhere cannot make a Token and therefore cannot call the
// constructor, which has to be public for make_shared.
struct AdRewardedInterstitial::Token {};

void AdRewardedInterstitial::Load(const std::string& unitId, const AdRequest&, LoadCallback onComplete) {
    if (unitId.empty()) throw std::invalid_argument("Rewarded interstitial: empty ad unit id");
    const auto hub = AdHub::Current();
    // With no hub the load ends at the warning, and onComplete is not called.
    if (!hub) {
        Debug::LogWarning("AdNetwork: no ad network is running; the rewarded interstitial " + unitId +
                          " will not load");
        return;
    }
    hub->LoadStatic(
        AdFormat::RewardedInterstitial, unitId,
        [onComplete = std::move(onComplete)](std::shared_ptr<AdCore> core, std::optional<AdError> error) {
            if (!onComplete) return;
            if (!core) return onComplete(nullptr, std::move(error));
            onComplete(std::make_shared<AdRewardedInterstitial>(Token{}, std::move(core)), std::nullopt);
        });
}

AdRewardedInterstitial::AdRewardedInterstitial(const Token&, std::shared_ptr<AdCore> core)
    : core_(std::move(core)) {}

AdRewardedInterstitial::~AdRewardedInterstitial() { Destroy(); }

void AdRewardedInterstitial::Show(RewardCallback onReward) {
    // The callback is stored before the hub gets the show, so it is in place by the time the show
    // is handled.
    core_->With([&](AdCore::State& s) {
        // The callback of a show that will be refused must not replace the one of a show on screen.
        if (s.loaded) s.onReward = std::move(onReward);
        return 0;
    });
    if (const auto hub = core_->hub.lock()) hub->Show(core_);
}

void AdRewardedInterstitial::Destroy() { core_->Destroy(); }

AdEvent<const AdValue&>& AdRewardedInterstitial::OnPaid() { return core_->paid; }
AdEvent<const AdError&>& AdRewardedInterstitial::OnFailedToPresent() { return core_->failedToShow; }
AdEvent<>& AdRewardedInterstitial::OnPresented() { return core_->opening; }
AdEvent<>& AdRewardedInterstitial::OnImpression() { return core_->impression; }
AdEvent<>& AdRewardedInterstitial::OnDismissed() { return core_->closed; }

const std::string& AdRewardedInterstitial::unitId() const { return core_->unitId; }

}  // namespace engine
