#pragma once
// One banner unit of the mediation manager (standard or rectangle banner).
// Created disabled under the manager's object by the ad services; the
// manager's bring-up configures and enables it, and its first frame requests
// the first banner. It keeps the view hidden once loaded: only the manager's
// show request makes it visible. The view's events arrive on the ad network's
// thread and are handed to the main thread, where every field is read and written.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdBannerView.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/BannerSize.h"

class AdMob_BannerHandler : public engine::Component {
public:
    // A load failure whose message holds this is remembered in notLoadDuetoEcpm.
    static constexpr const char* kEcpmFloorMessage = "No ads meet eCPM floor";

    std::string bannerID;
    std::unique_ptr<engine::AdBannerView> bannerView;
    BannerSize m_bannerSize = BannerSize::SmartBanner;
    BannerPosition m_bannerPosition = BannerPosition::Bottom;
    engine::AdPosition adPosition = engine::AdPosition::Bottom;
    std::optional<engine::AdSize> adSize;  // none: the network's default (adaptive)
    bool dontDestroyOnLoad = false;
    bool CalledFromShow = false;  // set once the manager has shown this banner; never cleared
    bool isLoaded = false;
    bool notLoadDuetoEcpm = false;  // the last load failed on the eCPM floor
    std::string priorityStr;        // reported when the banner opens: "high", "medium" or "default"
    std::string BannerName;

    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    bool isBannerAvailable() const { return isLoaded; }
    void bannerShow();
    void bannerHide();
    void DestroyBanner();

    static std::optional<engine::AdSize> SizeOf(BannerSize size);
    static engine::AdPosition PositionOf(BannerPosition position);

private:
    void Subscribe(engine::AdBannerView& view);
    void HandleAdLoaded();
    void HandleFailedToReceiveAd(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();

    // Which view the queued events belong to: events of a view destroyed since
    // they were raised are dropped.
    unsigned viewGeneration_ = 0;
};
