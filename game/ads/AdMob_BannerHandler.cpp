/*
 * Runs a single banner view for one component: Start turns the configured size and position into
 * network values and RequestBanner builds the view, subscribes to it, loads it and hides it. The
 * view's events pass through Subscribe to the main thread, where the handlers update isLoaded and
 * notLoadDuetoEcpm and report to analytics. viewGeneration_ ties each event to the view that
 * raised it, so a replaced view cannot change the state of its successor. Showing and hiding act
 * on the current view and do nothing without one.
 */
#include "game/ads/AdMob_BannerHandler.h"

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "game/analytics/Data_Vey.h"

using engine::AdNetwork;
using engine::Debug;

namespace {
// Pixels as the game's log prints a float: "50", "32.5".
std::string PixelsText(float pixels) {
    std::ostringstream out;
    out << pixels;
    return out.str();
}
}  // namespace

std::optional<engine::AdSize> AdMob_BannerHandler::SizeOf(BannerSize size) {
    switch (size) {
        case BannerSize::Banner:
            return engine::AdSize::Banner;
        case BannerSize::SmartBanner:
            return engine::AdSize::SmartBanner;
        case BannerSize::MediumRectangle:
            return engine::AdSize::MediumRectangle;
        case BannerSize::IABBanner:
            return engine::AdSize::IABBanner;
        case BannerSize::Leaderboard:
            return engine::AdSize::Leaderboard;
        case BannerSize::Adaptive:
            break;
    }
    // Reached for Adaptive and for a stored value outside the enum; Start then leaves adSize
    // alone.
    return std::nullopt;
}

engine::AdPosition AdMob_BannerHandler::PositionOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::Bottom:
            return engine::AdPosition::Bottom;
        case BannerPosition::Top:
            return engine::AdPosition::Top;
        case BannerPosition::TopLeft:
            return engine::AdPosition::TopLeft;
        case BannerPosition::TopRight:
            return engine::AdPosition::TopRight;
        case BannerPosition::BottomLeft:
            return engine::AdPosition::BottomLeft;
        case BannerPosition::BottomRight:
            return engine::AdPosition::BottomRight;
        case BannerPosition::Center:
            return engine::AdPosition::Center;
    }
    // A value outside the enum falls back to the bottom of the screen.
    return engine::AdPosition::Bottom;
}

void AdMob_BannerHandler::Start() {
    // Position and size have to be settled before RequestBanner, which hands both to the view's
    // constructor.
    adPosition = PositionOf(m_bannerPosition);
    // Adaptive has no size of its own: the size stays as it is (none by default).
    if (std::optional<engine::AdSize> size = SizeOf(m_bannerSize)) adSize = size;
    RequestBanner();
    if (dontDestroyOnLoad) engine::SurviveSceneLoads(gameObject());
}

void AdMob_BannerHandler::OnDestroy() { DestroyBanner(); }

void AdMob_BannerHandler::RequestBanner() {
    // Both flags describe the latest request, so results of the previous one are cleared before
    // anything can fail.
    isLoaded = false;
    notLoadDuetoEcpm = false;
    DestroyBanner();
    try {
        bannerView = std::make_unique<engine::AdBannerView>(bannerID, adSize, adPosition);
        // Counts only views that were really built, and comes before Subscribe, which copies the
        // number into its event handlers.
        ++viewGeneration_;
    } catch (const std::exception& e) {
        // No view to go on with: the next show request tries again.
        bannerView.reset();
        Data_Vey::SendError(static_cast<int>(engine::ErrorSeverity::Warning), "Banner Request Error ",
                            e.what());
        return;
    }
    // A failure in this block is reported but leaves the view in place, while a failed
    // construction above leaves none.
    try {
        Subscribe(*bannerView);
        bannerView->LoadAd(engine::AdRequest{});
        // Keeps the banner off the screen when it loads, until bannerShow is called.
        bannerView->Hide();
    } catch (const std::exception& e) {
        Data_Vey::SendError(static_cast<int>(engine::ErrorSeverity::Warning), "Banner create Request Error ",
                            e.what());
    }
}

// Every event is raised on the network's thread: it only hands the work to the
// main thread, where it runs if this handler and this view are still there.
void AdMob_BannerHandler::Subscribe(engine::AdBannerView& view) {
    const engine::Ref<AdMob_BannerHandler> self(this);
    const unsigned generation = viewGeneration_;
    auto onMain = [self, generation](auto step) {
        AdNetwork::RunOnMainThread([self, generation, step] {
            // Checks the component first, then the view. If view 2 was replaced by view 3, a late
            // load event from view 2 is dropped and isLoaded goes on describing view 3.
            if (AdMob_BannerHandler* h = self.get(); h && h->viewGeneration_ == generation) step(*h);
        });
    };
    view.OnLoaded() += [onMain] { onMain([](AdMob_BannerHandler& h) { h.HandleAdLoaded(); }); };
    view.OnFailedToLoad() += [onMain](const engine::AdError& error) {
        // The message is copied because the handler runs after the event has returned.
        onMain(
            [message = error.GetMessage()](AdMob_BannerHandler& h) { h.HandleFailedToReceiveAd(message); });
    };
    view.OnOpening() += [onMain] { onMain([](AdMob_BannerHandler& h) { h.HandleAdOpened(); }); };
    view.OnClosed() += [onMain] { onMain([](AdMob_BannerHandler& h) { h.HandleAdClosed(); }); };
}

void AdMob_BannerHandler::HandleAdLoaded() {
    Debug::Log("HandleAdLoaded event received.");
    // The view may have been destroyed between the event and this call; the sizes are then logged
    // as 0.
    const float height = bannerView ? bannerView->GetHeightInPixels() : 0.0f;
    const float width = bannerView ? bannerView->GetWidthInPixels() : 0.0f;
    Debug::Log("Ad Height: " + PixelsText(height) + ", width: " + PixelsText(width));
    isLoaded = true;
}

void AdMob_BannerHandler::HandleFailedToReceiveAd(const std::string& message) {
    Debug::Log("HandleFailedToReceiveAd event received with message: " + name() + message);
    // A substring match, so text around the floor message does not matter. The flag stays set
    // until the next RequestBanner; other failures leave it unchanged.
    if (message.find(kEcpmFloorMessage) != std::string::npos) {
        notLoadDuetoEcpm = true;
        Debug::Log("NotLoadDuetoEcpm");
    }
    isLoaded = false;
}

void AdMob_BannerHandler::HandleAdOpened() {
    Debug::Log("HandleAdOpened event received");
    // Opens that did not come from a requested show are logged but not counted as impressions.
    if (!CalledFromShow) return;
    Data_Vey::SendImpressionName(static_cast<int>(engine::AdType::Banner), priorityStr,
                                 static_cast<int>(engine::AdAction::Show));
    // BannerName "Menu" and priorityStr "High" give "Admob_Menu_High_Shown".
    Data_Vey::LogEvent("Admob_" + BannerName + "_" + priorityStr + "_Shown");
}

void AdMob_BannerHandler::HandleAdClosed() { Debug::Log("HandleAdClosed event received"); }

void AdMob_BannerHandler::bannerShow() {
    // isLoaded is not consulted, so a caller that cares whether an ad is there has to check it
    // first.
    if (bannerView) bannerView->Show();
}

void AdMob_BannerHandler::bannerHide() {
    if (bannerView) bannerView->Hide();
}

void AdMob_BannerHandler::DestroyBanner() {
    // Makes repeated calls harmless: RequestBanner calls this before every new view, and OnDestroy
    // calls it again at the end.
    if (!bannerView) return;
    // The network's side is released first, while the object still exists to do it.
    bannerView->Destroy();
    bannerView.reset();
}
