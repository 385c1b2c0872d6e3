/*
 * Loads the stored scheme, quality step and volume into the pause screen, then applies and stores
 * each change the player makes. OnEnable fills currentControl and quality_no without touching the
 * engine or the controls, and the step methods count on from those fields. Quality changes run
 * through ApplyStep; scheme changes update the mark, the profile and then the controls through
 * SetControls.
 */
#include "game/menu/PauseScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileKeys.h"
#include "game/vehicle/ControlsType.h"

const char* PauseScript::StepName(int step) {
    switch (step) {
        case 0:
            return "Simple";
        case 1:
            return "Good";
        case 2:
            return "Fantastic";
    }
    return nullptr;
}

// Only turns a mark on, so the step methods hide every mark before calling it.
void PauseScript::ShowMark(int index) {
    // A stored scheme outside the six marks shows the nearest one.
    index = engine::Mathf::Clamp(index, 0, 5);
    if (engine::InRange(Controls, index) && Controls[static_cast<size_t>(index)])
        Controls[static_cast<size_t>(index)]->SetActive(true);
    if (ControlText) ControlText->SetText(ControlsType::SchemeName(index));
}

void PauseScript::OnEnable() {
    currentControl = ProfileKeys::ControlType.Get();
    quality_no = ProfileKeys::QualityLevel.Get(0);  // the pause screen's own fresh value, not the profile's 2
    ShowMark(currentControl);
    if (const char* name = StepName(quality_no))
        if (GraphicsText) GraphicsText->SetText(name);
    // Set without notifying, so that showing the stored volume does not count as a change by the
    // player.
    if (soundSlider) soundSlider->SetValueWithoutNotify(ProfileKeys::SoundVolume.Get());
}

void PauseScript::ApplyStep(int step) {
    // A step without a name leaves the engine level and the label as they are, but is still kept
    // and stored below.
    if (const char* name = StepName(step)) {
        engine::QualitySettings::SetQualityLevel(EngineLevelOfStep(step));
        if (GraphicsText) GraphicsText->SetText(name);
    }
    quality_no = step;
    ProfileKeys::QualityLevel.Set(step);
}

// Stops at the top: step 1 goes to 2, which is engine level 4, and 2 or more gives 2.
void PauseScript::IncreaseGameQuality() { ApplyStep(quality_no >= 2 ? 2 : quality_no + 1); }

void PauseScript::DecreaseGameQuality() { ApplyStep(quality_no - 1 < 0 ? 0 : quality_no - 1); }

void PauseScript::SetNextControls() {
    for (auto& c : Controls)
        if (c) c->SetActive(false);
    // Stops at the last scheme instead of wrapping round: 4 gives 5, and 5 stays 5.
    currentControl = std::min(currentControl + 1, 5);
    ShowMark(currentControl);
    ProfileKeys::ControlType.Set(currentControl);
    SetControls();
}

void PauseScript::SetPreviousControls() {
    for (auto& c : Controls)
        if (c) c->SetActive(false);
    currentControl = std::max(currentControl - 1, 0);
    ShowMark(currentControl);
    ProfileKeys::ControlType.Set(currentControl);
    SetControls();
}

// With no controls object set, the choice is still shown and stored by the callers; only this
// hand-over is skipped.
void PauseScript::SetControls() {
    if (ControlsType* c = controlsType.get()) c->selectControls(currentControl);
}

void PauseScript::SetSound(engine::Slider* slider) {
    if (!slider) return;
    engine::AudioListener::SetVolume(slider->value());
    ProfileKeys::SoundVolume.Set(slider->value());
}
