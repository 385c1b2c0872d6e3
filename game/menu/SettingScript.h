#pragma once
// The settings panel of the main menu: control scheme, graphics quality and
// master volume. Built by the menu scene builder on the settings page; every
// time the page shows it reads the stored settings, and every change applies at
// once and is stored.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Slider;
}

class SettingScript : public engine::Component {
public:
    int currentControl = 0;                                      // the control scheme shown ("ControlType")
    int quality_no = 0;                                          // the quality shown ("QualityLevel")
    std::vector<engine::Ref<engine::GameObject>> ControlsTicks;  // one mark per scheme 0..2
    std::vector<engine::Ref<engine::GameObject>> QualityTicks;   // one mark per engine level
    engine::Ref<engine::Slider> soundSlider;                     // master volume 0..1

    // Shows the stored choices; a stored value without a mark shows none.
    void OnEnable() override;

    // Engine quality level `num`, stored under "QualityLevel".
    void SetQuality(int num);
    // Control scheme `num`, stored under "ControlType"; the driving controls read it when they start.
    void SetControls(int num);
    // Step the quality through three steps 0..2 (clamped), which are engine levels 0, 2 and 4.
    void IncreaseGameQuality();
    void DecreaseGameQuality();
    // Music volume, master volume and the stored "SoundVol" take the slider's value.
    void SetSound(engine::Slider* slider);

    // Quality step 0..2 -> engine quality level; -1 for a step outside them.
    static int EngineLevelOfStep(int step);

private:
    void ApplyStep(int step);
};
