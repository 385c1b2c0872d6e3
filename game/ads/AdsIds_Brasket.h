#pragma once
// Carries the ad facade's two fallback units (the settings read at start-up)
// and hands them to the facade when it is created, before any facade in the
// same scene loads its own ads; before its first frame it starts the
// analytics service. Created with the persistent services at the splash,
// ahead of the facade.
#include <string>

#include "engine/core/Component.h"

class AdsIds_Brasket : public engine::Component {
public:
    std::string adMobInterstitial;  // fallback interstitial unit
    std::string adMobRewarded;      // fallback rewarded unit

    void Awake() override;
    void Start() override;
};
