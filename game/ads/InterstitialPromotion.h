#pragma once
// What the mediation manager needs from the self cross-promotion when it
// stands in for an interstitial: whether a promotion is ready, and showing it.
// The cross-promotion component implements it and is handed to the manager as
// its `promotionHandler`; until then the hook is empty and the step is skipped.
#include "engine/core/Component.h"

class InterstitialPromotion : public engine::Component {
public:
    virtual bool isLoaded() const = 0;
    virtual void ShowPromo() = 0;
};
