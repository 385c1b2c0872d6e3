/*
 * Names the ad formats and tears an ad down. Destroy first raises the flag that stops further
 * events, then resets the load state and lets the handlers go.
 */
#include "engine/sdk/AdCore.h"

#include <utility>
#include <vector>

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdFormat::AppOpen:
            return "App-open ad";
    }
    return "Ad";
}

AdCore::AdCore(AdFormat format, std::string unitId, std::weak_ptr<AdHub> hub, std::optional<AdSize> size,
               AdPosition position)
    : format(format), unitId(std::move(unitId)), hub(std::move(hub)), size(size), position(position) {}

void AdCore::Destroy() {
    // Declared outside the locked block so that the callback's captures are destroyed after both
    // locks are released.
    RewardCallback reward;
    {
        std::lock_guard raising(raiseMutex_);
        // Only the first caller passes; later calls return at once. Raise and Invoke test this
        // flag under the raise lock, so no handler starts after it is set.
        if (destroyed_.exchange(true, std::memory_order_acq_rel)) return;
        std::lock_guard lock(mutex_);
        state_.loading = state_.loaded = false;
        reward = std::move(state_.onReward);
        state_.onReward = nullptr;
    }
    // Handlers may own other ads; they are released with no lock of this one held.
    loaded.Clear();
    opening.Clear();
    closed.Clear();
    impression.Clear();
    failedToLoad.Clear();
    failedToShow.Clear();
    earnedReward.Clear();
    paid.Clear();
}

}  // namespace engine
