#pragma once
// A banner view of the ad network. Game code creates one per banner unit and
// keeps it; the network draws it (in a window) where its position says while
// it is loaded and not hidden. A new view is visible: call Hide() to keep a
// loaded banner off screen until Show().
//
// Any thread may call its methods. Its events are raised on the network's own
// thread; Destroy() (or the destructor) stops them, also from inside one of
// its own handlers, and releases the handlers.
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AdEvent.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

class AdCore;

class AdBannerView {
public:
    // `size` nullopt is the adaptive banner (the network's default size).
    // Throws std::invalid_argument for an empty unit id.
    AdBannerView(const std::string& unitId, std::optional<AdSize> size, AdPosition position);
    ~AdBannerView();
    AdBannerView(const AdBannerView&) = delete;
    AdBannerView& operator=(const AdBannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    // The banner's size on this screen, in pixels (0 once destroyed).
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    AdEvent<>& OnLoaded();
    AdEvent<const AdError&>& OnFailedToLoad();
    AdEvent<>& OnOpening();  // the player tapped the banner
    AdEvent<>& OnClosed();   // back from what the tap opened

    const std::string& unitId() const;
    std::optional<AdSize> size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const;
    bool isVisible() const;  // loaded, not hidden, not destroyed

private:
    std::shared_ptr<AdCore> core_;
    std::optional<AdSize> size_;
    AdPosition position_;
};

}  // namespace engine
