/*
 * Enabling and disabling the panel map to ShowBanner or HideBanner according to isReverse;
 * isbannerhide carries from one to the other whether a standard banner is owed.
 */
#include "game/ads/RectBannerManager.h"

#include "game/ads/AdMob.h"
#include "game/ads/AdsMediatorManagerWex.h"

void RectBannerManager::OnEnable() {
    if (!isReverse) {
        ShowBanner();
        return;
    }
    HideBanner();
    // Unless ShowBanner ran in between, the repeat finds isbannerhide cleared and restores nothing
    // a second time.
    Invoke(&RectBannerManager::HideBanner, kReverseHideAgain);
}

void RectBannerManager::OnDisable() {
    if (isReverse)
        ShowBanner();
    else
        HideBanner();
}

void RectBannerManager::ShowBanner() {
    // Without a manager there is no standard banner to put away.
    if (AdsMediatorManagerWex* manager = AdsMediatorManagerWex::instance.get())
        if (manager->isSmartBannerShowing) {
            isbannerhide = true;
            AdMob::bannerHide();
        }
    AdMob::RectbannerShow();
}

void RectBannerManager::HideBanner() {
    AdMob::RectbannerHide();
    if (isbannerhide) {
        // Cleared before the restore, so one put-away gives one return.
        isbannerhide = false;
        if (AdsMediatorManagerWex* manager = AdsMediatorManagerWex::instance.get()) manager->showBanner();
    }
}
