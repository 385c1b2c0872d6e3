#include "game/ads/BannerClearance.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/sdk/AdBannerView.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdMob_BannerHandler.h"
#include "game/ads/AdsMediatorManagerWex.h"

namespace {

bool AlongTheBottom(engine::AdPosition p) {
    return p == engine::AdPosition::Bottom || p == engine::AdPosition::BottomLeft ||
           p == engine::AdPosition::BottomRight;
}

}  // namespace

void BannerClearance::Awake() {
    if (auto* rect = GetComponent<engine::RectTransform>()) restingPosition_ = rect->anchoredPosition;
}

float BannerClearance::BottomBannerPixels() {
    AdsMediatorManagerWex* manager = AdsMediatorManagerWex::instance.get();
    if (!manager || !manager->isSmartBannerShowing) return 0;
    float tallest = 0;
    for (const auto& handler : manager->bannerHandlers) {
        const AdMob_BannerHandler* h = handler.get();
        if (!h || !h->bannerView || !h->bannerView->isVisible()) continue;
        if (AlongTheBottom(h->bannerView->position()))
            tallest = std::max(tallest, h->bannerView->GetHeightInPixels());
    }
    return tallest;
}

void BannerClearance::LateUpdate() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Moved by someone else since (a builder laying the screen out again): that
    // is the widget's own place now, with the banner's lift put back on top.
    const engine::Vector2 placed{restingPosition_.x, restingPosition_.y + raisedBy_};
    if (rect->anchoredPosition.x != placed.x || rect->anchoredPosition.y != placed.y) {
        restingPosition_ = rect->anchoredPosition;
        raisedBy_ = 0;
    }
    const float banner = BottomBannerPixels();
    if (banner <= 0 && raisedBy_ == 0) return;  // no banner and nothing to undo: no layout work
    const float scale = rect->ComputeFrame().canvasScale;
    if (scale <= 0) return;
    float lift = 0;
    if (banner > 0) {
        constexpr float kGap = 12;  // canvas units between the banner and the widget
        const float restingBottom = rect->screenRect().y - raisedBy_ * scale;
        lift = onlyWhereCovered ? std::max(0.0f, (banner - restingBottom) / scale + kGap) : banner / scale;
    }
    if (lift == raisedBy_) return;
    raisedBy_ = lift;
    rect->anchoredPosition = {restingPosition_.x, restingPosition_.y + raisedBy_};
}
