#include "content/game/AdServices.h"

#include <string>

#include "content/game/PromotionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdUnitIds.h"
#include "game/ads/AdsMediatorManagerWex.h"
#include "game/ads/AppOpenAdManager.h"

namespace content {

namespace {

using engine::GameObject;

// A handler on its own child object, disabled until the manager's bring-up
// enables it. The object's name is what the handler's log events report.
template <class H>
H* Handler(GameObject& root, const std::string& name) {
    H* h = GameObject::Create(name, &root)->AddComponent<H>();
    h->SetEnabled(false);
    return h;
}

void Build(GameObject& root) {
    // The lists first: the manager's bring-up reads them when it wakes.
    auto* m = root.AddComponent<AdsMediatorManagerWex>();
    m->bannerAdUnitIds = AdUnitIds::bannerAdUnitIds;
    m->RectbannerAdUnitIds = AdUnitIds::RectbannerAdUnitIds;
    m->interstitalAdUnitIds = AdUnitIds::interstitalAdUnitIds;
    m->rewardAdUnitIds = AdUnitIds::rewardAdUnitIds;
    m->rewardInterstitialAdUnitIds = AdUnitIds::rewardInterstitialAdUnitIds;
    for (size_t i = 0; i < AdUnitIds::kMaxUnitsPerList; ++i) {
        const std::string priority = AdsMediatorManagerWex::PlacementOf(static_cast<int>(i));
        auto* banner = Handler<AdMob_BannerHandler>(root, "Banner_" + priority);
        banner->BannerName = "Banner";
        banner->priorityStr = priority;
        m->bannerHandlers.push_back(banner);
        auto* rect = Handler<AdMob_BannerHandler>(root, "RectBanner_" + priority);
        rect->BannerName = "RectBanner";
        rect->priorityStr = priority;
        m->RectbannerHandlers.push_back(rect);
        m->interHandlers.push_back(Handler<AdMob_InterstitialHandler>(root, "Interstitial_" + priority));
        m->rewardedHandlers.push_back(Handler<AdMob_RewardedVideoHandler>(root, "RewardedVideo_" + priority));
        m->RewardedInderstitialHandlers.push_back(
            Handler<AdMob_RewardedInderstitialHandler>(root, "RewardedInterstitial_" + priority));
    }
    GameObject::Create("AdMob", &root)->AddComponent<AdMob>();
    GameObject::Create("AppOpenAdManager", &root)->AddComponent<AppOpenAdManager>();
    // The self cross-promotion, the interstitial stand-in of last resort.
    BuildPromotionScreen(root, *m);
}

}  // namespace

void CreateAdServices() {
    static const engine::TemplateRef services = engine::MakeTemplate("AdsMediatorManagerWex", Build);
    engine::Instantiate(services);
}

}  // namespace content
