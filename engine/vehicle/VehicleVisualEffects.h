#pragma once
// The vehicle's lights as child objects it shows and hides every frame:
// blinking indicators, low-beam headlights, brake and reverse lights. Added by
// VehicleBuilder next to the VehicleController; game code sets
// `indicatorState` and `lowBeamHeadlightsOn`. Light objects found by name at
// Awake unless the lists were filled by hand.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class VehicleController;

enum class IndicatorState { Off = 0, Right = 1, Left = 2, All = 3 };

class VehicleVisualEffects : public Component {
public:
    IndicatorState indicatorState = IndicatorState::Off;
    bool lowBeamHeadlightsOn = false;
    float blinkInterval = 0.35f;  // seconds lit, then as long dark

    std::vector<Ref<GameObject>> leftIndicators;   // "Indicator FL", "Indicator RL"
    std::vector<Ref<GameObject>> rightIndicators;  // "Indicator FR", "Indicator RR"
    std::vector<Ref<GameObject>> lowBeams;         // names starting "Headlight"
    std::vector<Ref<GameObject>> brakeLights;      // names starting "Brake Light"
    std::vector<Ref<GameObject>> reverseLights;    // names starting "Reverse Light"
    std::vector<Ref<GameObject>> tailLights;       // names starting "Tail Light": lit with the low beams

    // Whether the blinking indicators are in their lit half right now.
    bool blinkLit() const { return blinkLit_; }

    void Awake() override;
    void Update() override;

private:
    Ref<VehicleController> vehicle_;
    IndicatorState shownState_ = IndicatorState::Off;
    float blinkClock_ = 0;  // seconds since the indicator state last changed
    bool blinkLit_ = false;
};

}  // namespace engine
