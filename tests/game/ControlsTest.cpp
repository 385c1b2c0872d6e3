/*
 * Checks how pedals, steering buttons, tilt, the steering wheel and keys turn into the car's
 * steer, throttle and brake values. Controls builds a bare car and an input component with three
 * empty layouts, feeds the component directly and waits for a physics step before reading the car.
 * HudControls uses the real HUD and sends pointer events at widget positions instead. The layout
 * index is also the control scheme: 0 for buttons, 1 for the wheel and 2 for tilt. Touch mapping,
 * injected input and preferences are shared state, so the tests set them explicitly.
 */
#include <cmath>

#include "GameFixture.h"
#include "GamePlayHudFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/ControlsType.h"
#include "game/vehicle/ResetButtonControls.h"
#include "game/vehicle/Steeringwheel.h"
#include "game/vehicle/VehicleStandardInput.h"
#include "game/vehicle/controlswitch1.h"

using engine::GameObject;
using engine::Prefs;

class Controls : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Input state is static, so keys or tilt injected by an earlier test would otherwise still
        // act here.
        engine::Input::ResetAll();
        VehicleStandardInput::forceTouchMapping = true;
        car = GameObject::Create("car")->AddComponent<engine::VehicleController>();
        GameObject* hud = GameObject::Create("hud");
        // Inactive until the target and layouts are assigned, so the component does not wake half
        // wired.
        hud->SetActive(false);
        input = hud->AddComponent<VehicleStandardInput>();
        input->isOpenWorldMode = false;
        input->target = car;
        for (int i = 0; i < 3; ++i)
            input->Controls.push_back(GameObject::Create("layout" + std::to_string(i), hud));
        hud->SetActive(true);
    }
    void TearDown() override {
        // The flag is static and would otherwise force touch mapping on whatever test runs next.
        VehicleStandardInput::forceTouchMapping = false;
        GameFixture::TearDown();
    }
    // One physics step's worth of frames.
    void Step() { Frames(3); }  // at least one physics step

    engine::VehicleController* car = nullptr;
    VehicleStandardInput* input = nullptr;
};

TEST(ControlsMapping, ThrottleAndBrakeTable) {
    struct Case {
        float forward, reverse, speed, throttle, brake;
    };
    // Speeds of 0.05 either way count as standing still, so the pedal sets the direction at once.
    // At -2 the accelerator brakes first. Pedal values of 0.05 fall in a dead zone and give
    // nothing.
    for (Case c : {Case{1, 0, 5, 1, 0}, Case{0, 1, 5, 0, 1},        // rolling forward: pedals as they are
                   Case{0, 1, 0, -1, 0}, Case{0, 1, 0.05f, -1, 0},  // stopped + brake: reverse
                   Case{1, 0, -2, 0, 1},                            // rolling back + accelerator: brake first
                   Case{1, 0, -0.05f, 1, 0}, Case{0.05f, 0.05f, 0, 0, 0}}) {
        // Left unset on purpose of the call: both are outputs, so the mapping has to write them
        // for every input.
        float t, b;
        VehicleStandardInput::MapThrottleAndBrake(c.forward, c.reverse, c.speed, t, b);
        EXPECT_FLOAT_EQ(t, c.throttle) << c.forward << " " << c.reverse << " " << c.speed;
        EXPECT_FLOAT_EQ(b, c.brake);
    }
}

TEST_F(Controls, ParkingSnapAndTiltIgnoringButtons) {
    struct Case {
        int levelMode;
        float requested;
        float reaches;
    };
    // With LevelMode 1 a request of 0.35 or -0.5 snaps to full lock, while 0.25 passes unchanged.
    // With LevelMode 0 nothing snaps, so 0.35 stays 0.35.
    for (Case c :
         {Case{1, 0.35f, 1.0f}, Case{1, 0.25f, 0.25f}, Case{1, -0.5f, -1.0f}, Case{0, 0.35f, 0.35f}}) {
        // Changed after the component has started, so the mode has to be read while steering and
        // not just once at the start.
        Prefs::SetInt("LevelMode", c.levelMode);
        input->SteerInput(c.requested);
        Step();
        EXPECT_FLOAT_EQ(car->controls.steer, c.reaches) << c.levelMode << " " << c.requested;
    }
    // Tilt: the buttons have no effect on steering, the pedals still work.
    input->ActiveControl(2);
    input->SteerInput(1.0f);
    input->RaceInput(1);
    // LevelMode is 0 from the last case, so the snap cannot alter the tilt. The full right button
    // held above must not show in the result.
    engine::Input::InjectAcceleration({-0.3f, 0, 0});
    Step();
    EXPECT_NEAR(car->controls.steer, -0.3f, 1e-4);
    EXPECT_FLOAT_EQ(car->controls.throttle, 1.0f);
    engine::Input::InjectAcceleration({-3.0f, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(car->controls.steer, -1.0f) << "tilt is clamped like every steering source";
    EXPECT_EQ(Prefs::GetInt("ControlType"), 2);
}

TEST_F(Controls, SchemesOutsideTheLayoutsDriveAsButtonsOnLayoutZero) {
    // Stored before the second HUD wakes, because the fixture's own component has already started
    // with the earlier value.
    Prefs::SetInt("ControlType", 5);
    GameObject* hud = GameObject::Create("hud2");
    hud->SetActive(false);
    auto* in = hud->AddComponent<VehicleStandardInput>();
    in->isOpenWorldMode = false;
    in->target = car;
    for (int i = 0; i < 3; ++i) in->Controls.push_back(GameObject::Create("l" + std::to_string(i), hud));
    hud->SetActive(true);
    Frames(1);
    EXPECT_TRUE(in->Controls[0]->activeSelf());
    in->SteerInput(0.5f);
    Step();
    EXPECT_FLOAT_EQ(car->controls.steer, 0.5f);
    EXPECT_EQ(Prefs::GetInt("ControlType"), 5) << "the stored value is left as it is";
}

TEST_F(Controls, HidingALayoutReleasesHeldButtons) {
    auto* reset = input->Controls[0]->AddComponent<ResetButtonControls>();
    reset->inp = input;
    input->RaceInput(1);
    input->SteerInput(-1);
    // A hidden button may never see its release, so hiding the layout has to clear the held pedal
    // and steering itself.
    input->Controls[0]->SetActive(false);
    EXPECT_EQ(input->race, 0);
    EXPECT_FLOAT_EQ(input->steer, 0.0f);
}

TEST_F(Controls, SteeringWheelReturnsAndIgnoresTheCentre) {
    GameObject* wheelObj = GameObject::Create("wheel");
    wheelObj->AddComponent<engine::RectTransform>();
    auto* wheel = wheelObj->AddComponent<Steeringwheel>();
    wheel->inp = input;
    Frames(1);
    // Dragging inside the 20-pixel circle does not turn it.
    wheel->centerPoint = {500, 500};
    wheel->wheelBeingHeld = true;
    // The drag starts 15 pixels above the centre and ends about 14 pixels away from it, inside the
    // circle at both ends.
    wheel->wheelPrevAngle = Steeringwheel::PointerAngle({500, 515}, {500, 500});
    wheel->DragEvent({510, 510});
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
    // Released at 150 degrees it is back at 0 after 0.75 s, the value falling with it.
    wheel->wheelBeingHeld = false;
    // 150 degrees in 0.75 s is 200 degrees a second, so 75 are left after 0.375 s, and the
    // steering value is 75 / 200 = 0.375. The second run takes the total to 0.765 s, just past the
    // end.
    wheel->wheelAngle = 150.0f;
    Run(0.375);
    EXPECT_NEAR(wheel->wheelAngle, 75.0f, 4.0f);
    EXPECT_NEAR(input->steer, 75.0f / 200.0f, 0.02f);
    Run(0.39);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
    // A scene that sets no limit uses 200 degrees.
    wheel->maximumSteeringAngle = 0;
    // Held, so the wheel does not spring back during the frame: 100 of the default 200 degrees
    // give 0.5.
    wheel->wheelAngle = 100;
    wheel->wheelBeingHeld = true;
    Frames(1);
    EXPECT_NEAR(input->steer, 0.5f, 1e-4);
}

TEST_F(Controls, TwoWaySwitchAlternates) {
    GameObject* sw = GameObject::Create("switch");
    auto* s = sw->AddComponent<controlswitch1>();
    for (int i = 0; i < 3; ++i)
        s->controlbtn[static_cast<size_t>(i)] = GameObject::Create("b" + std::to_string(i));
    // Two presses make a full round: the stored value goes to 1 and back to 0, and the first and
    // third buttons trade places each time.
    s->Switch();
    EXPECT_EQ(Prefs::GetInt("carcontrol"), 1);
    EXPECT_FALSE(s->controlbtn[0]->activeSelf());
    EXPECT_TRUE(s->controlbtn[2]->activeSelf());
    s->Switch();
    EXPECT_EQ(Prefs::GetInt("carcontrol"), 0);
    EXPECT_TRUE(s->controlbtn[0]->activeSelf());
    EXPECT_FALSE(s->controlbtn[2]->activeSelf());
}

// The HUD's own controls, where its layout puts them.
class HudControls : public GamePlayHudFixture {};

TEST_F(HudControls, TheWheelTurnsAboutTheMiddleOfItsRectangle) {
    input->ActiveControl(1);
    Frames(1);
    auto* wheel = input->Controls[1]->GetComponent<Steeringwheel>();
    ASSERT_NE(wheel, nullptr);
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        // The layout needs a frame at the new size before the rectangle is read.
        Frames(1);
        engine::RectTransform* graphic = Rect("SteeringWheelGraphic");
        ASSERT_NE(graphic, nullptr);
        const engine::ScreenRect before = graphic->screenRect();
        const engine::Vector2 c = before.center();
        // Scaled with the graphic, so the finger stays on the wheel at either screen size.
        const float r = 0.4f * before.height;
        // A quarter turn clockwise around the middle, from the top to the right.
        events->PointerDown(0, c + engine::Vector2{0, r});
        // Sine for x and cosine for y start the path at the top and lead it clockwise. Nine steps
        // of 10 degrees follow the rim, as a finger would, instead of jumping a quarter turn at
        // once.
        for (int deg = 10; deg <= 90; deg += 10) {
            const float a = deg * 3.14159265f / 180.0f;
            events->PointerMove(0, c + engine::Vector2{r * std::sin(a), r * std::cos(a)});
        }
        Frames(1);
        EXPECT_NEAR(wheel->wheelAngle, 90.0f, 0.5f);
        EXPECT_NEAR(input->steer, 90.0f / 200.0f, 0.01f);
        const engine::Vector2 turned = graphic->screenRect().center();
        EXPECT_NEAR(turned.x, c.x, 1.0f) << "the wheel stays where it is as it turns";
        EXPECT_NEAR(turned.y, c.y, 1.0f);
        events->PointerUp(0, c + engine::Vector2{r, 0});
        // The wheel has to be back at 0 before the next screen size, or the next quarter turn
        // would add to what is left of this one.
        Run(1.0);
        EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
    }
}

TEST_F(HudControls, APedalPressDrivesUntilTheNextKeyUnlessTouchIsForced) {
    struct Case {
        const char* what;
        bool flag;   // --touch
        int stored;  // the profile's setting
        float throttleAfterKey;
    };
    // Without a forced setting the last device used decides, so a key takes over from the held
    // pedal and the throttle drops to 0. The flag or the stored setting keeps the touch mapping,
    // and the pedal goes on driving at 1.
    for (Case c : {Case{"mouse or finger", false, 0, 0.0f}, Case{"--touch", true, 0, 1.0f},
                   Case{"stored setting", false, 1, 1.0f}}) {
        SCOPED_TRACE(c.what);
        VehicleStandardInput::forceTouchMapping = c.flag;
        Prefs::SetInt(VehicleStandardInput::kTouchControlsKey, c.stored);
        // Pressed and released again, so keys are the last device used but no key is down when the
        // pedal is pressed.
        engine::Input::InjectKey("W", true);  // driving with keys before the press
        Run(0.1);
        engine::Input::InjectKey("W", false);
        Run(0.1);
        EXPECT_EQ(VehicleStandardInput::PhoneMapping(), c.flag || c.stored == 1);
        const engine::Vector2 pedal = Centre("Accelerator");
        events->PointerDown(0, pedal);
        Run(0.1);
        EXPECT_TRUE(VehicleStandardInput::PhoneMapping());
        EXPECT_FLOAT_EQ(car->controls.throttle, 1.0f) << "the accelerator under the pointer drives";
        // Space gives no throttle of its own, so whatever throttle remains comes from the pedal.
        engine::Input::InjectKey("Space", true);  // a key while the pedal is still held
        Run(0.1);
        EXPECT_FLOAT_EQ(car->controls.throttle, c.throttleAfterKey);
        engine::Input::InjectKey("Space", false);
        // Key and pedal are both let go, so the next case starts with nothing held.
        events->PointerUp(0, pedal);
        Run(0.1);
    }
}
