/*
 * Wraps a loaded ad core in a handle for the game. Load asks the current hub for a core and builds
 * the handle only when one arrives; showing goes back through the hub, while events and
 * destruction go straight to the core.
 */
#include "engine/sdk/AdAppOpen.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/sdk/AdCore.h"
#include "engine/sdk/AdHub.h"

namespace engine {

// Defined only in this file, so other code cannot make one, yet make_shared can still call the
// public constructor.
struct AdAppOpen::Token {};

void AdAppOpen::Load(const std::string& unitId, AdOrientation orientation, const AdRequest&,
                     LoadCallback onComplete) {
    if (unitId.empty()) throw std::invalid_argument("App-open ad: empty ad unit id");
    const auto hub = AdHub::Current();
    if (!hub) {
        // On this path only the warning is logged; onComplete is not called.
        Debug::LogWarning("AdNetwork: no ad network is running; the app-open ad " + unitId +
                          " will not load");
        return;
    }
    hub->LoadStatic(AdFormat::AppOpen, unitId,
                    [orientation, onComplete = std::move(onComplete)](std::shared_ptr<AdCore> core,
                                                                      std::optional<AdError> error) {
                        // Without a callback nobody would receive the ad, so no handle is built.
                        if (!onComplete) return;
                        if (!core) return onComplete(nullptr, std::move(error));
                        onComplete(std::make_shared<AdAppOpen>(Token{}, std::move(core), orientation),
                                   std::nullopt);
                    });
}

AdAppOpen::AdAppOpen(const Token&, std::shared_ptr<AdCore> core, AdOrientation orientation)
    : core_(std::move(core)), orientation_(orientation) {}

AdAppOpen::~AdAppOpen() { Destroy(); }

void AdAppOpen::Show() {
    // The core refers to its hub weakly, so once the hub is gone this does nothing.
    if (const auto hub = core_->hub.lock()) hub->Show(core_);
}

void AdAppOpen::Destroy() { core_->Destroy(); }

// The events live in the core, so the returned references must not outlive it.
AdEvent<>& AdAppOpen::OnDismissed() { return core_->closed; }
AdEvent<const AdError&>& AdAppOpen::OnFailedToPresent() { return core_->failedToShow; }
AdEvent<>& AdAppOpen::OnPresented() { return core_->opening; }
AdEvent<>& AdAppOpen::OnImpression() { return core_->impression; }
AdEvent<const AdValue&>& AdAppOpen::OnPaid() { return core_->paid; }

const std::string& AdAppOpen::unitId() const { return core_->unitId; }

}  // namespace engine
