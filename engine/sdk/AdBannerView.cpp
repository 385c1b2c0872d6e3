/*
 * Forwards a banner's calls to a shared core made through the current hub. Loading and pixel sizes
 * need the hub, which is reached through a weak reference and may be gone; showing and hiding only
 * flip a flag in the core's state.
 */
#include "engine/sdk/AdBannerView.h"

#include "engine/sdk/AdCore.h"
#include "engine/sdk/AdHub.h"

namespace engine {

AdBannerView::AdBannerView(const std::string& unitId, std::optional<AdSize> size, AdPosition position)
    : core_(AdHub::CreateOnCurrent(AdFormat::Banner, unitId, size, position)),
      size_(size),
      position_(position) {}

AdBannerView::~AdBannerView() { Destroy(); }

void AdBannerView::LoadAd(const AdRequest&) {
    if (const auto hub = core_->hub.lock()) hub->Load(core_);
}

void AdBannerView::Show() {
    // With returns whatever the lambda returns, so the 0 here is just a filler.
    core_->With([](AdCore::State& s) {
        s.hidden = false;
        return 0;
    });
}

void AdBannerView::Hide() {
    core_->With([](AdCore::State& s) {
        s.hidden = true;
        return 0;
    });
}

void AdBannerView::Destroy() { core_->Destroy(); }

float AdBannerView::GetHeightInPixels() const {
    const auto hub = core_->hub.lock();
    // The size comes from the requested size_, not from a loaded ad, so it is available before
    // loading finishes.
    return hub && !core_->destroyed() ? static_cast<float>(hub->BannerPixels(size_).second) : 0.0f;
}

float AdBannerView::GetWidthInPixels() const {
    const auto hub = core_->hub.lock();
    return hub && !core_->destroyed() ? static_cast<float>(hub->BannerPixels(size_).first) : 0.0f;
}

AdEvent<>& AdBannerView::OnLoaded() { return core_->loaded; }
AdEvent<const AdError&>& AdBannerView::OnFailedToLoad() { return core_->failedToLoad; }
AdEvent<>& AdBannerView::OnOpening() { return core_->opening; }
AdEvent<>& AdBannerView::OnClosed() { return core_->closed; }

const std::string& AdBannerView::unitId() const { return core_->unitId; }

bool AdBannerView::isLoaded() const {
    // The destroyed test comes first, so the state of a destroyed core is not consulted.
    return !core_->destroyed() && core_->With([](AdCore::State& s) { return s.loaded; });
}

bool AdBannerView::isVisible() const {
    // Both flags are read within one With call rather than two.
    return !core_->destroyed() && core_->With([](AdCore::State& s) { return s.loaded && !s.hidden; });
}

}  // namespace engine
