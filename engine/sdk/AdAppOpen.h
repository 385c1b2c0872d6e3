#pragma once
// An app-open ad of the ad network: a full-screen ad shown when the game
// starts or comes back to the front. It exists only once loaded: the static
// Load hands the loaded ad (or the error) to its completion callback on the
// network's thread. An ad shows once. While it covers the screen the
// application is paused.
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

class AdAppOpen {
public:
    // Exactly one of `ad` and `error` is set.
    using LoadCallback = std::function<void(std::shared_ptr<AdAppOpen> ad, std::optional<AdError> error)>;

    // Starts a load of `unitId`. Throws std::invalid_argument for an empty unit id.
    static void Load(const std::string& unitId, AdOrientation orientation, const AdRequest& request,
                     LoadCallback onComplete);

    ~AdAppOpen();
    AdAppOpen(const AdAppOpen&) = delete;
    AdAppOpen& operator=(const AdAppOpen&) = delete;

    // Shows the ad; a second show, or one while another ad covers the screen,
    // raises OnFailedToPresent.
    void Show();
    void Destroy();

    AdEvent<>& OnDismissed();
    AdEvent<const AdError&>& OnFailedToPresent();
    AdEvent<>& OnPresented();
    AdEvent<>& OnImpression();
    AdEvent<const AdValue&>& OnPaid();

    const std::string& unitId() const;
    AdOrientation orientation() const { return orientation_; }

    struct Token;  // lets only the network create loaded ads
    AdAppOpen(const Token&, std::shared_ptr<AdCore> core, AdOrientation orientation);

private:
    std::shared_ptr<AdCore> core_;
    AdOrientation orientation_;
};

}  // namespace engine
