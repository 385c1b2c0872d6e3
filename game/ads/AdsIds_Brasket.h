#pragma once
// Carries the ad facade's two fallback units (the settings read at start-up)
// and hands them to the facade when it is created, before the facade loads
// its own ads at its first frame; before its own first frame it starts the
// analytics service. Created with the persistent services at the splash,
// ahead of the ad services, and kept for the run; a second one (the splash
// opened again) hands the units over again and removes itself.
#include <string>

#include "engine/core/Component.h"

class AdsIds_Brasket : public engine::Component {
public:
    std::string adMobInterstitial;  // fallback interstitial unit; empty: the setting's
    std::string adMobRewarded;      // fallback rewarded unit; empty: the setting's

    void Awake() override;
    void Start() override;

private:
    static engine::Ref<AdsIds_Brasket> kept_;
};
