/*
 * Checks the level scene in process: what each mode shows, when the player's keys drive the car,
 * and how the count-down hands over. The tests start a level through the fixture, where Open
 * leaves the scene at its count-down and Play brings it to the point where the driving controls
 * are up. Run then moves game time on, and the tests read the result from the manager they were
 * given and from shared state such as VehicleManagerScript::SelectedCar, CameraFollow::instance
 * and GameManagerScript::GameStart.
 */
#include "StuntLevelFixture.h"

#include <cmath>
#include <limits>

#include "content/levels/CourseLoader.h"
#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/camera/CameraFollow.h"
#include "game/levels/CarScript.h"
#include "game/levels/StartCamScript.h"
#include "game/vehicle/DrivingFocusGate.h"
#include "game/vehicle/VehicleManagerScript.h"

using engine::GameObject;

class StuntLevelScene : public StuntLevelFixture {};

TEST_F(StuntLevelScene, EachModeGetsItsLightDressingAndHud) {
    struct Case {
        int mode;
        bool timerShown;  // timer, coin counter and reset button
    };
    ForEachFresh(std::vector<Case>{{0, true}, {1, false}}, [&](const Case& c) {
        SCOPED_TRACE(c.mode);
        GameManagerScript& g = Play(c.mode, 1);
        const bool parking = c.mode == 1;
        EXPECT_EQ(Shown(g.stuntDirectionalLight), !parking);
        EXPECT_EQ(Shown(g.ParkingDirectionLight), parking);
        EXPECT_EQ(Shown(g.ParkingBuildings), parking);
        EXPECT_EQ(Shown(g.PessangerBusPoint), !parking);
        EXPECT_EQ(Shown(g.StartPoint), !parking);
        for (const engine::Ref<GameObject>* piece : {&g.TimeBar, &g.CoinBar, &g.ResetButton})
            EXPECT_EQ(Shown(*piece), c.timerShown) << (*piece)->name();
        if (parking)
            EXPECT_FLOAT_EQ(g.myMainCamera->GetComponentInChildren<engine::Camera>(true)->farClipPlane,
                            600.0f);
        // The driving controls and the pause button are up, every other screen is down.
        for (const char* name : {"PauseButton", "Accelerator", "Brake", "SteerLeft", "SteerRight"})
            EXPECT_TRUE(Shown(name)) << name;
        for (const engine::Ref<GameObject>* screen :
             {&g.CompletePanel, &g.FailedPanel, &g.PauseDialouge, &g.RateusPanel, &g.Loading, &g.FadePanel,
              &g.chancePanel, &g.ResetVideoPanel, &g.passengerPickpanel, &g.completeimage, &g.faildimage})
            EXPECT_FALSE(Shown(*screen)) << (*screen)->name();
        // The level car is in play at the course's start and handed itself to the controller.
        auto course = content::CourseLoader::Load(static_cast<content::CourseMode>(c.mode), 1, nullptr);
        // The course is loaded separately to learn where the car should stand. This assertion is
        // inside a lambda, so a failure ends only the current mode's checks.
        ASSERT_TRUE(course);
        GameObject* car = VehicleManagerScript::SelectedCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->activeInHierarchy());
        EXPECT_TRUE(car->CompareTag("Player"));
        EXPECT_EQ(g.levelCar.get(), car);
        engine::Vector3 off = car->transform()->position() - course->start.position;
        // The sideways offset and the height are checked apart, because the car may sit a little
        // above the start: the next line accepts from 0.5 below to 1.5 above.
        EXPECT_LT(std::hypot(off.x, off.z), 1.5f) << "the car starts where the course starts";
        EXPECT_NEAR(off.y, 0.5f, 1.0f) << "on the course's surface";
        // The follow camera trails this car, close behind it.
        CameraFollow* follow = CameraFollow::instance.get();
        ASSERT_NE(follow, nullptr);
        EXPECT_TRUE(follow->isActiveAndEnabled());
        // The camera must hold this very car's view settings, so the pointers are compared.
        EXPECT_EQ(follow->vehicleView.get(), car->GetComponent<engine::VehicleViewConfig>());
        EXPECT_TRUE(follow->target) << "the camera took the car's look-at point";
        // Points from the car to the camera. Its dot product with the car's forward direction is
        // the distance ahead of the car, so a camera 8 behind gives -8 and passes the limit of -1.
        const engine::Vector3 behind = follow->transform()->position() - car->transform()->position();
        EXPECT_LT(behind.magnitude(), 25.0f);
        EXPECT_LT(engine::Vector3::Dot(behind, car->transform()->forward()), -1.0f) << "behind the car";
        EXPECT_GT(behind.y, 1.0f) << "above the car";
        // Driven away from the start, the car keeps its camera.
        engine::Input::InjectAxis("Vertical", 1.0f);
        Run(3.0);
        // Replaces the full throttle with NaN, which is no axis position, so that the value 1
        // isn't left standing for the next mode.
        engine::Input::InjectAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
        EXPECT_GT(std::hypot(car->transform()->position().x - course->start.position.x,
                             car->transform()->position().z - course->start.position.z),
                  5.0f);
        EXPECT_LT(engine::Vector3::Distance(follow->transform()->position(), car->transform()->position()),
                  25.0f);
        const std::string progression = parking ? "Mode Parking Level 1" : "Mode Stunt Level 1";
        EXPECT_EQ(Progressions().front(), "1|" + progression + "|-");
    });
}

// Follows one level through its changes of control: count-down, driving, pause, driving again,
// level over. The order matters, as each check relies on the state the step before it left behind.
TEST_F(StuntLevelScene, TheKeysDriveTheLevelCarAndGoToTheScreensOnlyWhenItStops) {
    GameManagerScript& g = Open(0, 1);
    EXPECT_FALSE(PlayerIsDriving()) << "the count-down";
    Run(kIntroSeconds);
    EXPECT_TRUE(PlayerIsDriving());
    // Fatal, because the checks that follow mean nothing if the button couldn't be clicked.
    ASSERT_TRUE(events->ClickByName("PauseButton"));
    EXPECT_FALSE(PlayerIsDriving()) << "the pause screen";
    ASSERT_TRUE(events->ClickByName("ResumeButton"));
    EXPECT_TRUE(PlayerIsDriving());
    // Ends the level directly instead of driving the car to the finish.
    g.ShowGameComplete();
    EXPECT_FALSE(PlayerIsDriving()) << "the level is over";
}

TEST_F(StuntLevelScene, TheCountDownShowsThreeTwoOneGoAndHandsOverAtFourAndAHalfSeconds) {
    GameManagerScript& g = Open(0, 1);
    StartCamScript* intro = engine::FindObjectOfType<StartCamScript>();
    ASSERT_NE(intro, nullptr);
    // One moment of the count-down, in seconds after the scene was opened, with what must be on
    // show then.
    struct Step {
        double at;
        const char* label;  // the one count label on show, or null for none
        bool started;
    };
    // The first samples fall in the middle of a second, away from the moments the labels change.
    // The pair 4.2 and 4.8 lies on either side of the hand-over at 4.5: CountGo shows at both, but
    // only the second has driving started.
    const Step steps[] = {{0.5, nullptr, false},  {1.5, "Count3", false},  {2.5, "Count2", false},
                          {3.5, "Count1", false}, {4.2, "CountGo", false}, {4.8, "CountGo", true},
                          {6.5, nullptr, true}};
    double t = engine::Time::time();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // Runs only the time still missing, so frame rounding doesn't add up from step to step. If
        // the clock stands at 1.52 after the second step, the next run is 2.5 - 1.52 = 0.98
        // seconds.
        Run(s.at - (engine::Time::time() - t));
        // Checks all four labels at every step, so a label that stays up too long fails too. A
        // null label expects all of them hidden.
        for (const char* label : {"Count3", "Count2", "Count1", "CountGo"})
            EXPECT_EQ(Shown(label), s.label && std::string(label) == s.label) << label;
        EXPECT_EQ(GameManagerScript::GameStart, s.started);
        EXPECT_EQ(Shown(g.Controls), s.started);
        // Comparing doubles with == works here because the value is the same literal as in the
        // table, never a computed one.
        if (s.at == 4.8) EXPECT_TRUE(Shown("StartArrows")) << "the way to go, as driving starts";
    }
    EXPECT_FALSE(intro->gameObject()->activeSelf()) << "the intro camera is put away";
}
