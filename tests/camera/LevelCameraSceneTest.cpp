// The level follow camera and the ramp's slow motion in the real level scene,
// on a real stunt course with its level car.
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/SlomoCamScript.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "tests/levels/StuntLevelFixture.h"

using engine::GameObject;
using engine::Vector3;

// Plays a stunt course through the level fixture and checks the camera the scene itself set up,
// found with the car and the gate through statics and by name. One test lets the camera settle and
// measures its distance and bearing; the other puts the car into the gate and follows the slow
// motion from start to recovery. The time scale is global, so teardown returns it to 1 even if a
// test stops halfway.
class LevelCamera : public StuntLevelFixture {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        StuntLevelFixture::TearDown();
    }
    static constexpr int kLevelWithRamp = 5;  // a stunt course with a slow-motion gate
};

TEST_F(LevelCamera, TheLevelCameraTrailsTheLevelCarFromBehind) {
    GameManagerScript& g = Play(0, kLevelWithRamp);
    CameraFollow* cam = CameraFollow::instance.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject(), g.myMainCamera.get());
    GameObject* car = VehicleManagerScript::SelectedCar.get();
    ASSERT_NE(car, nullptr);
    auto* view = car->GetComponent<engine::VehicleViewConfig>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(cam->vehicleView.get(), view);
    EXPECT_EQ(cam->target.get(), view->lookAtPoint.get());
    EXPECT_FLOAT_EQ(cam->smoothFollowSettings.distance, view->viewDistance);
    EXPECT_FLOAT_EQ(cam->smoothFollowSettings.height, view->viewHeight);
    EXPECT_FLOAT_EQ(cam->smoothFollowSettings.viewHeightRatio, 0.5f);
    Run(2);
    const Vector3 back = view->lookAtPoint->position() - cam->transform()->position();
    // The height is dropped because the view distance is measured along the ground.
    EXPECT_NEAR(Vector3(back.x, 0, back.z).magnitude(), view->viewDistance, 0.1f);
    const float bearing = std::atan2(back.x, back.z) * engine::Mathf::Rad2Deg;
    // The course decides which way the car faces, so the yaws are compared through DeltaAngle,
    // which wraps: 359 and 1 degrees differ by 2.
    EXPECT_LT(std::abs(engine::Mathf::DeltaAngle(bearing, car->transform()->eulerAngles().y)), 5.0f)
        << "behind the car, looking the way it faces";
}

TEST_F(LevelCamera, TheCourseRampSlowsTimeSwingsTheCameraAndGivesBoth) {
    GameManagerScript& g = Play(0, kLevelWithRamp);
    GameObject* gate = engine::GameObject::Find("SlowMotionRamp 0");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->GetComponent<SlomoCamScript>(), nullptr);
    CameraFollow* cam = CameraFollow::instance.get();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(g.resetBtn);
    // Read before the crossing, as the swing changes this very field; it is the baseline for both
    // the backing off and the return.
    const float distance = cam->smoothFollowSettings.distance;
    // The car put into the gate, as it drives through.
    GameObject* car = VehicleManagerScript::SelectedCar.get();
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<engine::Rigidbody>();
    car->transform()->SetPositionAndRotation(gate->transform()->position() + Vector3(0, 0.6f, 0),
                                             gate->transform()->rotation());
    // Velocity follows the gate's own forward axis, so the car passes through it whichever way the
    // course has turned it.
    body->SetVelocity(gate->transform()->forward() * 15.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), SlomoCamScript::kSlowMotionScale);
    EXPECT_FALSE(g.resetBtn->interactable);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_EQ(cam->Rotationangel, -90);
    Run(1.5);  // 0.6 s of game time: the camera backs off
    // The camera backs off at about 5 m per second of game time, so 0.6 s gives some 3 m, clear of
    // the 2 m asked for.
    EXPECT_GT(cam->smoothFollowSettings.distance, distance + 2.0f);
    Run(2.0);  // past 1.3 s of game time
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(g.resetBtn->interactable);
    // Slow motion ends after about 3.25 s of frames, so by now some 3 s of game time have passed,
    // beyond the gate's two-second pause.
    Run(1.5);
    EXPECT_TRUE(gate->activeSelf()) << "ready for the next crossing";
    EXPECT_NEAR(cam->smoothFollowSettings.distance, distance, 0.1f);
}
