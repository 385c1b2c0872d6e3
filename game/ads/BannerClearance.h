#pragma once
// Keeps an interface widget a thumb must reach (a pedal, a steering arrow, a
// gauge) clear of a banner ad along the bottom of the screen: while one is on
// screen the widget rises just far enough to sit above it, and it drops back
// when the banner goes. A widget already above the banner stays put. Without
// a mediation manager, or with the banners at the top, nothing moves. Added by
// the screen builders.
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

class BannerClearance : public engine::Component {
public:
    // False: rise by the banner's whole height, whatever the widget's place
    // (for a strip that must stay above widgets which rise).
    bool onlyWhereCovered = true;

    void Awake() override;
    void LateUpdate() override;

    // The height, in screen pixels, of the tallest banner the manager shows
    // along the bottom edge now; 0 when none is.
    static float BottomBannerPixels();

private:
    engine::Vector2 restingPosition_;
    float raisedBy_ = 0;  // canvas units
};
