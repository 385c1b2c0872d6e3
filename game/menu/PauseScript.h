#pragma once
// The settings part of the pause screen: steps the control scheme, the
// graphics quality (three named steps) and the master volume, storing each
// change at once. Reads the stored settings every time the screen is shown.
// Built by the HUD on the pause screen; the scheme's name is shown beside its mark.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
class Slider;
}  // namespace engine
class ControlsType;

class PauseScript : public engine::Component {
public:
    int currentControl = 0;                                 // 0..5
    std::vector<engine::Ref<engine::GameObject>> Controls;  // one mark per scheme
    engine::Ref<engine::Text> ControlText;                  // the name of the scheme shown
    int quality_no = 0;                                     // 0..2
    engine::Ref<engine::Text> GraphicsText;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<ControlsType> controlsType;

    void OnEnable() override;
    void IncreaseGameQuality();
    void DecreaseGameQuality();
    void SetNextControls();
    void SetPreviousControls();
    void SetControls();
    void SetSound(engine::Slider* slider);

    // Quality step → engine quality level: "Simple" 0, "Good" 2, "Fantastic" 4.
    static int EngineLevelOfStep(int step) { return step * 2; }
    static const char* StepName(int step);

private:
    void ApplyStep(int step);
    void ShowMark(int index);  // and its name
};
