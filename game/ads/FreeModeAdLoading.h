#pragma once
// The free-mode interstitial timer of a ride. Built with the ride's HUD: it
// owns nothing but references to the countdown panel, its label and the
// object whose enabling asks for the interstitial (`AdObject`, which carries
// an Adscaller_Vey). In free mode it counts every 120 s of game time, then
// shows "Ad Loading 3 ...", 2, 1 on the panel and enables `AdObject` for 2 s.
// Everything runs on game time, so a paused ride freezes the timer and the
// countdown where they stand. In the other modes it does nothing. It ends
// with its scene.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class FreeModeAdLoading : public engine::Component {
public:
    static constexpr float kPeriod = 120.0f;  // seconds of game time between interstitials

    engine::Ref<engine::GameObject> AdObject;  // enabled for the ad
    engine::Ref<engine::Text> Loadtext;        // the countdown label
    engine::Ref<engine::GameObject> Panel;     // the countdown panel

    void Start() override;
    // Starts the countdown routine.
    void checkAd();
    // The countdown: 3, 2, 1 a second apart, then `AdObject` for 2 s.
    engine::Routine LoadAd();
};
