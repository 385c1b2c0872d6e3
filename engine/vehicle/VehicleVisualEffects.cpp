/*
 * Awake collects the light objects, and Update then sets each group on or off from the game's two
 * switches, the blink clock and the controller's brake and reverse state. Without a controller the
 * brake and reverse lights stay off, while the other groups still work.
 */
#include "engine/vehicle/VehicleVisualEffects.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void Show(const std::vector<Ref<GameObject>>& lights, bool on) {
    // Skips references that no longer resolve and calls SetActive only on a real change, as this
    // runs every frame.
    for (const Ref<GameObject>& l : lights)
        if (GameObject* go = l.get(); go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void VehicleVisualEffects::Awake() {
    vehicle_ = GetComponent<VehicleController>();
    // One list filled by hand turns off the name search for all six, so the others then stay as
    // they were given.
    const bool byName = leftIndicators.empty() && rightIndicators.empty() && lowBeams.empty() &&
                        brakeLights.empty() && reverseLights.empty() && tailLights.empty();
    if (!byName) return;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        const std::string& n = go->name();
        if (n == "Indicator FL" || n == "Indicator RL" || n == "Indicator L") leftIndicators.push_back(go);
        if (n == "Indicator FR" || n == "Indicator RR" || n == "Indicator R") rightIndicators.push_back(go);
        if (StartsWith(n, "Headlight")) lowBeams.push_back(go);
        if (StartsWith(n, "Brake Light")) brakeLights.push_back(go);
        if (StartsWith(n, "Reverse Light")) reverseLights.push_back(go);
        if (StartsWith(n, "Tail Light")) tailLights.push_back(go);
    }
}

void VehicleVisualEffects::Update() {
    // A new indicator state starts lit, as a real flasher does.
    if (indicatorState != shownState_) {
        shownState_ = indicatorState;
        blinkClock_ = 0;
    } else {
        blinkClock_ += Time::deltaTime();
    }
    // The floor keeps the fmod divisor above zero when blinkInterval is 0 or negative.
    const float half = blinkInterval > 0.01f ? blinkInterval : 0.01f;
    // With 0.35 s halves, a clock of 0.5 is dark, and 0.8 wraps to 0.1 and is lit again.
    blinkLit_ = std::fmod(blinkClock_, 2.0f * half) < half;
    const bool left = indicatorState == IndicatorState::Left || indicatorState == IndicatorState::All;
    const bool right = indicatorState == IndicatorState::Right || indicatorState == IndicatorState::All;
    Show(leftIndicators, left && blinkLit_);
    Show(rightIndicators, right && blinkLit_);
    Show(lowBeams, lowBeamHeadlightsOn);
    Show(tailLights, lowBeamHeadlightsOn);
    VehicleController* v = vehicle_.get();
    Show(brakeLights, v && v->braking());
    Show(reverseLights, v && v->reversing());
}

}  // namespace engine
