#pragma once
// Sits on a panel that carries the rectangle banner (the ride's pause and
// complete screens). Showing the panel shows the rectangle banner, hiding the
// panel hides it; a reverse panel (`isReverse`) does the opposite. While the
// rectangle banner is up the standard banner is put away, and this panel
// brings it back when it hides the rectangle, so the two are never asked for
// on screen together. Placed by the scene builders.
#include "engine/core/Component.h"

class RectBannerManager : public engine::Component {
public:
    bool isReverse = false;     // hide the rectangle banner while the panel shows
    bool isbannerhide = false;  // this panel hid the standard banner and must restore it

    static constexpr float kReverseHideAgain = 0.1f;  // seconds: catches a show still on its way

    void OnEnable() override;
    void OnDisable() override;
    void ShowBanner();
    void HideBanner();
};
