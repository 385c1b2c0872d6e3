/*
 * Start reads the mode once; in mode 0 a repeating call starts LoadAd as a new routine each
 * period. LoadAd alone drives the panel, the label and the ad object.
 */
#include "game/ads/FreeModeAdLoading.h"

#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileKeys.h"

void FreeModeAdLoading::Start() {
    if (ProfileKeys::Mode.Get() != 0) {
        engine::Debug::Log("Ad Load Career Mode");
        return;
    }
    InvokeRepeating(&FreeModeAdLoading::checkAd, kPeriod, kPeriod);
    engine::Debug::Log("Ad Load Free Mode");
}

void FreeModeAdLoading::checkAd() { StartRoutine(LoadAd()); }

// One run takes 3 + 2 = 5 s, well inside the 120 s period, so the timer's countdowns do not
// overlap.
engine::Routine FreeModeAdLoading::LoadAd() {
    auto label = [this](const char* text) {
        if (engine::Text* t = Loadtext.get()) t->SetText(text);
    };
    engine::SetActiveIfAlive(Panel, true);
    label("Ad Loading 3 ...");
    co_await engine::WaitForSeconds{1.0f};
    label("Ad Loading 2 ...");
    co_await engine::WaitForSeconds{1.0f};
    label("Ad Loading 1 ...");
    co_await engine::WaitForSeconds{1.0f};
    label("");
    engine::SetActiveIfAlive(AdObject, true);
    engine::SetActiveIfAlive(Panel, false);
    co_await engine::WaitForSeconds{2.0f};
    engine::SetActiveIfAlive(AdObject, false);
}
