#pragma once
// Asks for an interstitial whenever its object is enabled: the scene builders
// put it on the screens where one belongs (see the placements in the HUD and
// menu builders). No state and no other behaviour; without a mediation
// manager nothing happens. Adscaller_Vey and Adscaller_Tal are twins, so a
// screen can carry two placements that are told apart by type.
#include "engine/core/Component.h"

class Adscaller_Vey : public engine::Component {
public:
    void OnEnable() override;
};
