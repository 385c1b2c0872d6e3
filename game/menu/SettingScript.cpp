/*
 * Fills the settings page from the profile when it shows, and writes every change back. OnEnable
 * sets the marks, the slider and the two fields; the quality steps then count on from quality_no.
 * SetQuality and SetControls take a value directly and move the marks, while the step methods go
 * through ApplyStep, which translates the step to an engine level first.
 */
#include "game/menu/SettingScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/SoundManager.h"

namespace {

// Shows the mark at `index` alone; an index without a mark (a stored value from
// another screen or a damaged profile) hides them all.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& ticks, int index) {
    // Every mark goes off before the range check, so a bad index cannot leave an old mark showing.
    for (const auto& tick : ticks) engine::SetActiveIfAlive(tick, false);
    if (engine::InRange(ticks, index)) engine::SetActiveIfAlive(ticks[static_cast<size_t>(index)], true);
}

}  // namespace

int SettingScript::EngineLevelOfStep(int step) {
    switch (step) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 4;
    }
    return -1;
}

void SettingScript::OnEnable() {
    currentControl = ProfileKeys::ControlType.Get();
    quality_no = ProfileKeys::QualityLevel.Get();
    ShowOnly(QualityTicks, quality_no);
    ShowOnly(ControlsTicks, currentControl);
    // Set without notifying, so that loading the page does not run the slider's change handling.
    if (soundSlider) soundSlider->SetValueWithoutNotify(ProfileKeys::SoundVolume.Get());
}

void SettingScript::SetQuality(int num) {
    ShowOnly(QualityTicks, num);
    // The engine clamps a level it does not have; the value is stored as given.
    engine::QualitySettings::SetQualityLevel(num);
    quality_no = num;
    ProfileKeys::QualityLevel.Set(num);
}

void SettingScript::SetControls(int num) {
    ShowOnly(ControlsTicks, num);
    currentControl = num;
    ProfileKeys::ControlType.Set(num);
}

void SettingScript::ApplyStep(int step) {
    // The -1 for an unknown step is caught here, so it never reaches the engine as a level.
    if (const int level = EngineLevelOfStep(step); level >= 0)
        engine::QualitySettings::SetQualityLevel(level);
    quality_no = step;
    ProfileKeys::QualityLevel.Set(step);
}

// Anything from 2 up gives step 2: a stored 5 becomes 2, which is engine level 4.
void SettingScript::IncreaseGameQuality() { ApplyStep(quality_no >= 2 ? 2 : quality_no + 1); }

void SettingScript::DecreaseGameQuality() { ApplyStep(quality_no <= 0 ? 0 : quality_no - 1); }

void SettingScript::SetSound(engine::Slider* slider) {
    if (!slider) return;
    const float v = slider->value();
    // The audio hub may be absent; the master volume is still set and stored then.
    if (SoundManager* sound = SoundManager::instance.get()) sound->SetMusicFx(v);
    engine::AudioListener::SetVolume(v);
    ProfileKeys::SoundVolume.Set(v);
}
