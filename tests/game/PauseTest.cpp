/*
 * Tests the pause screen through what it saves and what it shows: graphics step, control scheme
 * and volume. The Pause fixture wires a bare screen by hand and calls the script directly; the
 * HudPause one opens the screen through the running game and clicks its buttons by name. Stored
 * preferences are the shared state: a test writes one, lets the screen activate, presses, then
 * reads back the preference and the widgets. Activation has to come after the write, because that
 * is when the screen picks the mark for the stored scheme.
 */
#include "GameFixture.h"
#include "GamePlayHudFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/PauseScript.h"
#include "game/taxi/GamePlayScript.h"
#include "game/vehicle/ControlsType.h"

using engine::GameObject;
using engine::Prefs;

class Pause : public GameFixture {
protected:
    // Fills the script's fields while its screen is inactive and activates it last, so activation
    // finds the marks, text and layouts in place. A scheme stored after this call needs the screen
    // switched off and on again to move the mark.
    PauseScript* Make() {
        GameObject* screen = GameObject::Create("pause");
        screen->SetActive(false);
        auto* p = screen->AddComponent<PauseScript>();
        for (int i = 0; i < 6; ++i) {
            GameObject* mark = GameObject::Create("mark" + std::to_string(i), screen);
            mark->SetActive(false);
            p->Controls.push_back(mark);
        }
        p->GraphicsText = GameObject::Create("text", screen)->AddComponent<engine::Text>();
        GameObject* layouts = GameObject::Create("layouts");
        auto* type = layouts->AddComponent<ControlsType>();
        // Three layouts against six marks: schemes 3 to 5 have a mark but no layout of their own.
        for (int i = 0; i < 3; ++i)
            type->Controls.push_back(GameObject::Create("layout" + std::to_string(i), layouts));
        p->controlsType = type;
        screen->SetActive(true);
        return p;
    }
};

TEST_F(Pause, QualityStepsClampAndMapToEngineLevels) {
    struct Case {
        int stored;
        bool increase;
        int step;
        int engineLevel;
        const char* text;
    };
    // The first two rows press against an end: step 2 stays 2 and step 0 stays 0, yet level and
    // text are still set. The other two move by one. Here the engine level is twice the step, so
    // step 1 gives level 2.
    for (Case c : {Case{2, true, 2, 4, "Fantastic"}, Case{0, false, 0, 0, "Simple"},
                   Case{0, true, 1, 2, "Good"}, Case{1, false, 0, 0, "Simple"}}) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt("QualityLevel", c.stored);
        PauseScript* p = Make();
        c.increase ? p->IncreaseGameQuality() : p->DecreaseGameQuality();
        EXPECT_EQ(Prefs::GetInt("QualityLevel"), c.step);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.engineLevel);
        EXPECT_EQ(p->GraphicsText->text(), c.text);
    }
}

TEST_F(Pause, AStoredStepOutsideTheTableStepsWithoutChangingTheLevel) {
    engine::QualitySettings::SetQualityLevel(3);
    // One down from 7 is 6, still beyond the steps 0 to 2. The new step is stored, but there is no
    // level or name to apply, so level 3 and the text set below must survive.
    Prefs::SetInt("QualityLevel", 7);
    PauseScript* p = Make();
    p->GraphicsText->SetText("as shown");
    p->DecreaseGameQuality();
    EXPECT_EQ(Prefs::GetInt("QualityLevel"), 6);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(p->GraphicsText->text(), "as shown");
}

TEST_F(Pause, ControlSchemesStopAtTheEndsAndAreAppliedAtOnce) {
    Prefs::SetInt("ControlType", 5);
    PauseScript* p = Make();
    EXPECT_TRUE(p->Controls[5]->activeSelf());
    p->SetNextControls();
    EXPECT_EQ(Prefs::GetInt("ControlType"), 5);
    EXPECT_TRUE(p->Controls[5]->activeSelf());
    EXPECT_TRUE(p->controlsType->Controls[0]->activeSelf()) << "scheme 5 has no layout: layout 0 shows";
    Prefs::SetInt("ControlType", 0);
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    // Already at scheme 0, so this press changes nothing; the next one goes from 0 to 1 and swaps
    // layout 0 for layout 1.
    p->SetPreviousControls();
    EXPECT_EQ(Prefs::GetInt("ControlType"), 0);
    p->SetNextControls();
    EXPECT_TRUE(p->controlsType->Controls[1]->activeSelf());
    EXPECT_FALSE(p->controlsType->Controls[0]->activeSelf());
    // A stored scheme beyond the marks shows the last mark instead of indexing past them.
    Prefs::SetInt("ControlType", 9);
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->Controls[5]->activeSelf());
}

TEST_F(Pause, VolumeSliderSetsAndStoresTheMasterVolume) {
    PauseScript* p = Make();
    GameObject* s = GameObject::Create("slider");
    auto* slider = s->AddComponent<engine::Slider>();
    slider->SetValue(0.0f);
    p->SetSound(slider);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVol"), 0.0f);
}

// The pause screen the HUD builds: the chooser names the scheme it shows, and
// the scheme chosen there steers at once.
class HudPause : public GamePlayHudFixture {};

TEST_F(HudPause, TheChooserNamesTheSchemeAndTheChoiceSteersAtOnce) {
    GamePlayScript::_instance->Pause();
    Frames(1);
    engine::GameObject* name = GameObject::Find("ControlText");
    ASSERT_NE(name, nullptr);
    auto* text = name->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "Arrow buttons");
    struct Step {
        const char* button;
        const char* shows;
        int layout;
    };
    // The clicks build on one another: 0 to 1, 1 to 2, then Next wraps from 2 to 0 and Previous
    // wraps from 0 to 2. The last row must end on Tilt, which the steering check after the loop
    // relies on.
    for (Step s : {Step{"NextControls", "Steering wheel", 1}, Step{"NextControls", "Tilt", 2},
                   Step{"NextControls", "Arrow buttons", 0}, Step{"PreviousControls", "Tilt", 2}}) {
        SCOPED_TRACE(s.shows);
        ASSERT_TRUE(events->ClickByName(s.button));
        Frames(1);
        EXPECT_EQ(text->text(), s.shows);
        EXPECT_TRUE(input->Controls[static_cast<size_t>(s.layout)]->activeSelf());
    }
    // Tilt chosen while paused steers by tilt once the game resumes.
    GamePlayScript::_instance->Resume();
    VehicleStandardInput::forceTouchMapping = true;
    engine::Input::InjectAcceleration({0.4f, 0, 0});
    Run(0.2);
    EXPECT_NEAR(car->controls.steer, 0.4f, 1e-3);
}
