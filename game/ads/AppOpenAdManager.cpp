/*
 * Keeps one full-screen ad loaded and shows it shortly after the start and on returns to the game.
 * A load steps down through three units until one delivers; the show hides the banners, and the
 * ad's own events then drive the rest: the impression starts the next load, and the dismissal
 * restores the banners and loads again. Network callbacks queue their work for the main thread and
 * reach the manager through a Ref, so work that arrives after its destruction is dropped.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "game/ads/AdUnitIds.h"
#include "game/ads/AdsMediatorManagerWex.h"
#include "game/analytics/Data_Vey.h"

using engine::AdAppOpen;
using engine::AdNetwork;
using engine::Debug;

bool AppOpenAdManager::isInterstialAdPresent = false;
std::atomic<bool> AppOpenAdManager::isShowingAd{false};
engine::Ref<AppOpenAdManager> AppOpenAdManager::instance;

AppOpenAdManager::AppOpenAdManager()
    : CURRENT_AD_UNIT_ID(AdUnitIds::HIGH_AD_UNIT_ID),
      HIGH_AD_UNIT_ID(AdUnitIds::HIGH_AD_UNIT_ID),
      MED_AD_UNIT_ID(AdUnitIds::MED_AD_UNIT_ID),
      ALLPRICE_AD_UNIT_ID(AdUnitIds::ALLPRICE_AD_UNIT_ID) {}

const char* AppOpenAdManager::PriorityName(CurrentPerority priority) {
    switch (priority) {
        case CurrentPerority::High:
            return "High";
        case CurrentPerority::Medium:
            return "Medium";
        case CurrentPerority::Low:
            return "Low";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "High";
}

AppOpenAdManager* AppOpenAdManager::Instance() {
    if (!instance)
        instance = engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    return instance.get();
}

void AppOpenAdManager::Start() {
    ResetToHigh();
    LoadAd();
    // If no ad has arrived after these 5 seconds, the call shows nothing and starts another load
    // from the high unit.
    Invoke(&AppOpenAdManager::ShowAppOpenAd, 5.0f);
}

void AppOpenAdManager::OnDestroy() {
    ForgetAd();
    onScreen_.reset();
}

// Priority and identifier must change together: LoadAd reads only the identifier, while the
// fallback and the logs read only the priority.
void AppOpenAdManager::ResetToHigh() {
    currentPerority = CurrentPerority::High;
    CURRENT_AD_UNIT_ID = HIGH_AD_UNIT_ID;
}

void AppOpenAdManager::ForgetAd() {
    if (ad) ad->Destroy();
    ad.reset();
}

bool AppOpenAdManager::IsAdAvailable() const {
    return ad && std::chrono::system_clock::now() - loadTime < kAdLifetime;
}

void AppOpenAdManager::LoadAd() {
    // The callback holds a Ref instead of `this`, because the load can outlast the component.
    const engine::Ref<AppOpenAdManager> self(this);
    try {
        AdAppOpen::Load(CURRENT_AD_UNIT_ID, engine::AdOrientation::LandscapeLeft, engine::AdRequest{},
                        [self](std::shared_ptr<AdAppOpen> loaded, std::optional<engine::AdError> error) {
                            // Worked out before `loaded` is moved into the queued step, which
                            // leaves the pointer empty.
                            const bool failed = !loaded;
                            std::string message = error ? error->GetMessage() : std::string();
                            AdNetwork::RunOnMainThread(
                                [self, loaded = std::move(loaded), message = std::move(message), failed] {
                                    if (AppOpenAdManager* m = self.get())
                                        m->OnLoadCompleted(loaded, message, failed);
                                });
                        });
    } catch (const std::exception& e) {
        // Only exceptions thrown by the Load call itself land here. They do not lower the
        // priority; that happens only when a failure comes through the callback.
        Data_Vey::SendError(static_cast<int>(engine::ErrorSeverity::Custom),
                            "AppOpenAdManager-LoadAd-LoadedsIssue ", e.what());
    }
}

// On the main thread. A failure falls back one priority and loads again; after
// the last unit nothing is tried until something resets the priority to High.
void AppOpenAdManager::OnLoadCompleted(std::shared_ptr<AdAppOpen> loaded, const std::string& error,
                                       bool failed) {
    if (failed) {
        Debug::Log("Failed to load the ad. (reason: " + error + " " +
                   std::to_string(static_cast<int>(currentPerority)) + ")");
        // With all three units failing, the priority goes 0, 1, 2 and the chain ends after three
        // loads, still at Low.
        switch (currentPerority) {
            case CurrentPerority::High:
                currentPerority = CurrentPerority::Medium;
                CURRENT_AD_UNIT_ID = MED_AD_UNIT_ID;
                LoadAd();
                break;
            case CurrentPerority::Medium:
                currentPerority = CurrentPerority::Low;
                CURRENT_AD_UNIT_ID = ALLPRICE_AD_UNIT_ID;
                LoadAd();
                break;
            case CurrentPerority::Low:
                break;
        }
        // `ad` is left alone, so a failed reload does not drop an ad that is already held.
        return;
    }
    // The priority stays at the unit that delivered, which is what the show later reports.
    ad = std::move(loaded);
    loadTime = std::chrono::system_clock::now();
    Debug::Log("End Request  ");
}

void AppOpenAdManager::ShowAppOpenAd() {
    if (isShowingAd) {
        Debug::Log("AppOpenAd ISShowingAd");
        return;
    }
    if (!ad) {
        Debug::Log("AppOpenAd  ad == null");
        // Starting from High again also revives a chain that had ended at Low. The ad from this
        // load waits for a later call.
        ResetToHigh();
        LoadAd();
        return;
    }
    // Once per ad: a show attempt stopped by the toggle must not subscribe it twice.
    if (subscribed_.lock() != ad) {
        Subscribe(*ad);
        subscribed_ = ad;
    }
    Debug::Log(std::string("appOpen toggle:") + engine::BoolText(toggle));
    // isShowingAd turns true only when the presented event arrives; the toggle blocks a second
    // show in the gap after Show(). The ad stays held for the next attempt.
    if (!toggle) return;
    if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get()) {
        if (m->isRectBannerShowing) {
            // Recorded only for a banner that was showing, so the dismissal does not bring up one
            // the game had hidden itself.
            isrecthide = true;
            m->HideRectBanner();
        }
        if (m->isSmartBannerShowing) {
            isbannerhide = true;
            m->hideBanner();
        }
    }
    // Logged before Show(), since the impression resets the priority to High. An ad from the
    // second unit gives "Admob_AppOpenMedium_Shown".
    Data_Vey::LogEvent(std::string("Admob_AppOpen") + PriorityName(currentPerority) + "_Shown");
    AppOpenLog(static_cast<int>(currentPerority));
    onScreen_ = ad;
    ad->Show();
    toggle = false;
    Invoke(&AppOpenAdManager::AppOpenToggle, 1.0f);
}

void AppOpenAdManager::AppOpenLog(int i) {
    // The priority doubles as the placement index: 0 gives "high", 1 "medium" and 2 "default".
    Data_Vey::SendImpressionName(static_cast<int>(engine::AdType::AppOpen),
                                 AdsMediatorManagerWex::PlacementOf(i),
                                 static_cast<int>(engine::AdAction::Show));
}

void AppOpenAdManager::Subscribe(AdAppOpen& shown) {
    const engine::Ref<AppOpenAdManager> self(this);
    // Wraps a step so that it runs on the main thread, and only if the manager still exists then.
    // Each handler below keeps its own copy of the wrapper.
    auto onMain = [self](auto step) {
        AdNetwork::RunOnMainThread([self, step] {
            if (AppOpenAdManager* m = self.get()) step(*m);
        });
    };
    shown.OnPresented() += [onMain] {
        // Written at once on the event's own thread, which is why the flag is atomic; waiting for
        // the queue would leave it out of date.
        isShowingAd = true;
        onMain([](AppOpenAdManager&) { Debug::Log("AppOpenAd presented."); });
    };
    shown.OnDismissed() += [onMain] { onMain([](AppOpenAdManager& m) { m.OnDismissed(); }); };
    shown.OnFailedToPresent() += [onMain](const engine::AdError&) {
        isShowingAd = false;
        onMain([](AppOpenAdManager& m) {
            // The ad is forgotten without a new load; banners hidden for it stay hidden.
            Debug::Log("AppOpenAd OnAdFailedToPresentFullScreenContent.");
            m.onScreen_.reset();
            m.ForgetAd();
        });
    };
    shown.OnImpression() += [onMain] {
        onMain([](AppOpenAdManager& m) {
            Debug::Log("AppOpenAd recorded an impression.");
            // The next ad is requested while this one is still on screen, so the load may complete
            // before the dismissal.
            m.ResetToHigh();
            m.LoadAd();
        });
    };
    shown.OnPaid() += [onMain](const engine::AdValue& value) {
        // Currency and amount are copied out because the queued step may run after the event's
        // reference has ended.
        onMain([currency = value.currencyCode, micros = value.value](AppOpenAdManager&) {
            Debug::Log("AppOpenAd received a paid event. (currency: " + currency +
                       ", value: " + std::to_string(micros));
        });
    };
}

void AppOpenAdManager::OnDismissed() {
    Debug::Log("AppOpenAd dismissed.");
    isShowingAd = false;
    Invoke(&AppOpenAdManager::OffShowingAds, 0.5f);
    if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get()) {
        // Each flag is cleared as its banner returns, so one hide leads to one restore. Without a
        // mediation manager the flags stay set.
        if (isrecthide) {
            isrecthide = false;
            m->ShowRectBanner();
        }
        if (isbannerhide) {
            isbannerhide = false;
            m->showBanner();
        }
    }
    // This may be the ad loaded at the impression, not the one just dismissed.
    ForgetAd();
    onScreen_.reset();
    ResetToHigh();
    LoadAd();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    Debug::Log(std::string("paused:") + engine::BoolText(paused));
    // Only the return to the game matters; going to the background shows nothing.
    if (paused) return;
    if (isInterstialAdPresent) {
        // Cleared on use, so it covers a single return: after an interstitial the first resume is
        // skipped and the next one shows an ad.
        isInterstialAdPresent = false;
        return;
    }
    Debug::Log("AppOpenAd show on pause:");
    ShowAppOpenAd();
}
