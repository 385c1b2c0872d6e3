/*
 * Keeps one interstitial loaded ahead of need and shows it on request. Each load builds a fresh ad
 * object, so requestInterstitial releases the old one, raises the generation, subscribes and only
 * then loads. The ad's callbacks do no work themselves but queue a step for the main thread, where
 * the closed event starts the cycle again.
 */
#include "game/ads/AdMob_InterstitialHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/analytics/Data_Vey.h"

using engine::AdNetwork;
using engine::Debug;

void AdMob_InterstitialHandler::Start() {
    requestInterstitial();
    if (dontDestroyOnLoad) engine::SurviveSceneLoads(gameObject());
}

void AdMob_InterstitialHandler::OnDestroy() { Release(); }

// Does nothing when no ad is held, so a first request and a teardown after a failed request can
// both call it.
void AdMob_InterstitialHandler::Release() {
    if (!interstitial) return;
    interstitial->Destroy();
    interstitial.reset();
}

void AdMob_InterstitialHandler::requestInterstitial() {
    try {
        Release();
        interstitial = std::make_unique<engine::AdInterstitial>(interstitialID);
        // Raised before Subscribe copies it. If the old ad carried 4, its steps still in the queue
        // compare 4 with 5 and are dropped.
        ++adGeneration_;
        Subscribe(*interstitial);
        interstitial->LoadAd(engine::AdRequest{});
    } catch (const std::exception& e) {
        Data_Vey::SendError(static_cast<int>(engine::ErrorSeverity::Warning),
                            "Excaption on Request Interstitial", e.what());
    }
}

void AdMob_InterstitialHandler::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    AppOpenAdManager::isInterstialAdPresent = true;
    interstitial->Show();
}

bool AdMob_InterstitialHandler::IsInterstitialReady() const {
    return interstitial && interstitial->IsLoaded();
}

void AdMob_InterstitialHandler::Subscribe(engine::AdInterstitial& ad) {
    const engine::Ref<AdMob_InterstitialHandler> self(this);
    const unsigned generation = adGeneration_;
    auto onMain = [self, generation](auto step) {
        AdNetwork::RunOnMainThread([self, generation, step] {
            // Tested when the step runs, not when it is queued, because the handler can be
            // destroyed or load another ad in between.
            if (AdMob_InterstitialHandler* h = self.get(); h && h->adGeneration_ == generation) step(*h);
        });
    };
    ad.OnLoaded() += [onMain] {
        onMain([](AdMob_InterstitialHandler&) { Debug::Log("HandleInterstitialLoaded event received."); });
    };
    ad.OnFailedToLoad() += [onMain](const engine::AdError& error) {
        // The text is copied now, since the error reference need not outlive the callback.
        onMain([message = error.GetMessage()](AdMob_InterstitialHandler&) {
            Debug::Log("HandleInterstitialFailedToLoad event received with message: " + message);
        });
    };
    ad.OnOpening() += [onMain] {
        onMain([](AdMob_InterstitialHandler& h) {
            Debug::Log("HandleInterstitialOpened event received");
            Data_Vey::LogEvent("Admob_" + h.name() + "_Shown");
        });
    };
    ad.OnClosed() += [onMain] {
        onMain([](AdMob_InterstitialHandler& h) {
            h.requestInterstitial();
            Debug::Log("HandleInterstitialClosed event received");
        });
    };
}
