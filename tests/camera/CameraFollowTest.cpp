// The level follow camera on a real car: the view values per level family, the
// smooth follow's heading, the orbit, the modes and the two scripted swings.
#include <cmath>

#include "content/templates/TaxiTemplates.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/camera/CameraFollow.h"
#include "tests/game/GameFixture.h"

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

class CameraFollowTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        engine::VirtualInput::Reset();
    }
    void TearDown() override {
        engine::VirtualInput::Reset();
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }

    // A level car (held by the test, not by physics) facing +z at the origin and
    // the level camera behind it, started as the level scene starts them.
    CameraFollow* Start(int levelMode = 0) {
        engine::Prefs::SetInt("LevelMode", levelMode);
        car = engine::Instantiate(content::TaxiTemplates::Get(0));
        car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        view = car->GetComponent<engine::VehicleViewConfig>();
        GameObject* camObject = GameObject::Create("myMainCamera");
        camObject->transform()->SetPosition({0, 5, -10});
        auto* cam = camObject->AddComponent<CameraFollow>();
        cam->vehicleView = view;
        Frames(1);
        return cam;
    }
    // Moves the car by `step` metres every frame for `frames` frames.
    void Drive(const Vector3& step, int frames) {
        for (int i = 0; i < frames; ++i) {
            car->transform()->SetPosition(car->transform()->position() + step);
            Frames(1);
        }
    }
    // Yaw, in degrees, of the camera's direction from behind the car's look-at point.
    float CameraBearing(const CameraFollow& cam) const {
        const Vector3 back = view->lookAtPoint->position() - cam.transform()->position();
        return std::atan2(back.x, back.z) * Mathf::Rad2Deg;
    }
    GameObject* car = nullptr;
    engine::VehicleViewConfig* view = nullptr;
};

TEST_F(CameraFollowTest, FollowValuesComeFromTheCarForEachLevelFamily) {
    struct Case {
        int levelMode;
        bool parking, stunt;
    };
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, false, false}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.levelMode);
        CameraFollow* cam = Start(c.levelMode);
        const CameraSmoothFollowSettings& s = cam->smoothFollowSettings;
        EXPECT_EQ(cam->target.get(), view->lookAtPoint.get());
        EXPECT_EQ(cam->targetFixedPosition.get(), view->driverView.get());
        EXPECT_EQ(cam->orbitCamPosition.get(), view->orbitCamView.get());
        EXPECT_FLOAT_EQ(s.distance, c.stunt     ? view->viewDistance
                                    : c.parking ? view->parkingViewDistance
                                                : 10.0f);
        EXPECT_FLOAT_EQ(s.height, c.stunt ? view->viewHeight : c.parking ? view->parkingViewHeight : 5.0f);
        EXPECT_FLOAT_EQ(s.viewHeightRatio, c.parking ? view->parkingViewRatio : 0.5f);
        EXPECT_EQ(cam->Rotationangel, 90);
        // Behind the car at the follow distance, looking at it.
        Frames(240);
        const Vector3 toCar = view->lookAtPoint->position() - cam->transform()->position();
        EXPECT_NEAR(Vector3(toCar.x, 0, toCar.z).magnitude(), s.distance, 0.05f);
        EXPECT_NEAR(CameraBearing(*cam), 0.0f, 1.0f);
        const Vector3 aim = view->lookAtPoint->position() + Vector3(0, s.height * s.viewHeightRatio, 0);
        EXPECT_NEAR(
            Vector3::Dot((aim - cam->transform()->position()).normalized(), cam->transform()->forward()),
            1.0f, 1e-4f);
    });
}

TEST_F(CameraFollowTest, TheHeadingFollowsTravelFasterThanOneMetrePerSecond) {
    struct Case {
        const char* what;
        Vector3 step;   // metres per frame (60 frames a second)
        float bearing;  // where the camera ends up looking from, degrees
    };
    const Case cases[] = {
        {"creeping sideways at 0.6 m/s keeps the heading", {0.01f, 0, 0}, 0.0f},
        {"driving right at 6 m/s swings behind the travel", {0.1f, 0, 0}, 90.0f},
        {"reversing at 3 m/s swings round to the car's front", {0, 0, -0.05f}, 180.0f},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        CameraFollow* cam = Start();
        Frames(120);
        Drive(c.step, 600);
        EXPECT_NEAR(std::abs(Mathf::DeltaAngle(CameraBearing(*cam), c.bearing)), 0.0f, 3.0f);
    });
}

TEST_F(CameraFollowTest, ACarMovedWhileThePauseHoldsTimeLeavesTheHeadingSound) {
    CameraFollow* cam = Start();
    Frames(60);
    engine::Time::SetTimeScale(0);
    Drive({0.5f, 0, 0.5f}, 10);  // a reset to a checkpoint while the time scale is 0
    EXPECT_TRUE(std::isfinite(cam->m_smoothTargetAngle));
    EXPECT_TRUE(std::isfinite(cam->m_smoothVelocity.x));
    engine::Time::SetTimeScale(1);
    Frames(120);
    const Vector3 p = cam->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The jump while paused is no travel: the camera keeps its heading behind the car.
    EXPECT_NEAR(CameraBearing(*cam), 0.0f, 1.0f);
}

TEST_F(CameraFollowTest, TheButtonAndTheKeyChangeModesAndTheHintHidesItself) {
    CameraFollow* cam = Start();
    GameObject* hint = GameObject::Create("Tutorial");
    hint->SetActive(false);
    cam->Tutorial = hint;
    using Mode = CameraFollow::Mode;
    const Mode afterPresses[] = {Mode::MouseOrbit, Mode::SmoothFollow, Mode::MouseOrbit};
    for (Mode expected : afterPresses) {
        cam->CameraButtonClicked();
        Frames(1);
        EXPECT_EQ(cam->mode, expected);
        EXPECT_TRUE(hint->activeSelf()) << "the hint stays up after the first press";
    }
    Run(3.1);
    EXPECT_FALSE(hint->activeSelf()) << "hidden by itself three seconds after it was shown";
    EXPECT_EQ(cam->mode, Mode::MouseOrbit);

    engine::Input::InjectKey("C", true);
    Frames(1);
    EXPECT_EQ(cam->mode, Mode::SmoothFollow);
    engine::Input::InjectKey("C", false);
    Frames(1);
    engine::Input::InjectKey("C", true);
    Frames(1);
    EXPECT_EQ(cam->mode, Mode::MouseOrbit);
    cam->mode = Mode::Fixed;
    const Vector3 still = cam->transform()->position();
    engine::Input::InjectKey("C", false);
    Frames(1);
    engine::Input::InjectKey("C", true);
    Frames(30);
    EXPECT_EQ(cam->mode, Mode::Fixed) << "the key leaves the fixed camera alone";
    EXPECT_EQ(cam->transform()->position(), still);
}

TEST_F(CameraFollowTest, TheOrbitTurnsPerFrameWithinItsPitchLimits) {
    CameraFollow* cam = Start();
    cam->CameraButtonClicked();
    struct Case {
        float horizontal, vertical;
        float yaw, pitch;  // after 40 frames
    };
    // 40 frames at 5 and 2.5 degrees per frame; pitch held at -20..80.
    const Case cases[] = {{1, 0, 200, 0}, {0, -1, 0, 80}, {0, 1, 0, -20}, {-0.5f, -0.2f, -100, 20}};
    for (const Case& c : cases) {
        cam->CameraButtonClicked();  // back to the follow ...
        cam->CameraButtonClicked();  // ... and into a fresh, level orbit
        engine::VirtualInput::SetAxis("Horizontal", c.horizontal);
        engine::VirtualInput::SetAxis("Vertical", c.vertical);
        game->RunFrames(40, c.horizontal < 0 ? 1.0 / 30.0 : kDt);  // the frame time does not change the turn
        EXPECT_NEAR(cam->m_orbitX, c.yaw, 1e-3f);
        EXPECT_NEAR(cam->m_orbitY, c.pitch, 1e-3f);
    }
    // The camera eases onto the orbit at its distance from the orbit centre.
    engine::VirtualInput::SetAxis("Horizontal", 0);
    engine::VirtualInput::SetAxis("Vertical", 0);
    Run(5);
    const Vector3 fromCentre = cam->transform()->position() - view->orbitCamView->position();
    EXPECT_NEAR(fromCentre.magnitude(), cam->orbitSettings.distance, 0.05f);
    EXPECT_NEAR(cam->transform()->eulerAngles().x, 20.0f, 0.5f);
}

TEST_F(CameraFollowTest, RampsSwingToAlternateSidesInSlowMotion) {
    CameraFollow* cam = Start();
    GameObject* resetObject = GameObject::Create("resetBtn");
    auto* reset = resetObject->AddComponent<engine::Button>();
    cam->resetButton = reset;
    Frames(60);
    for (int expected : {-90, 90, -90}) {
        SCOPED_TRACE(expected);
        const float distance = cam->smoothFollowSettings.distance;
        // What the ramp trigger does before it starts the swing.
        reset->interactable = false;
        engine::Time::SetTimeScale(0.4f);
        cam->mode = CameraFollow::Mode::MouseOrbit;
        cam->SlomoEffect();
        EXPECT_EQ(cam->Rotationangel, expected);
        EXPECT_EQ(cam->mode, CameraFollow::Mode::SmoothFollow);
        EXPECT_NEAR(view->lookAtPoint->localEulerAngles().y, Mathf::Repeat(float(expected), 360), 1e-2f);
        Run(2.4);  // 0.96 s of game time: the camera has backed off about 5 m
        EXPECT_NEAR(cam->smoothFollowSettings.distance, distance + 4.8f, 0.2f);
        Run(0.2);  // past 1 s of game time: closing in, the look-at point straight again
        EXPECT_EQ(view->lookAtPoint->localRotation(), Quaternion::identity());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.4f);
        EXPECT_FALSE(reset->interactable);
        Run(0.8);  // 1.32 s of game time: normal time and the reset button are back
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(reset->interactable);
        Run(2);
        EXPECT_FALSE(cam->rotateCamSlomo);
        EXPECT_NEAR(cam->smoothFollowSettings.distance, distance, 0.1f) << "back at the distance it left";
    }
}

TEST_F(CameraFollowTest, TheParkingSwingHoldsTheFrontViewForSevenSeconds) {
    CameraFollow* cam = Start(1);
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);  // the finish spot holds the car for the swing
    cam->mode = CameraFollow::Mode::SmoothFollow;
    cam->changeCamfor_Parking(140);
    Frames(1);
    EXPECT_NEAR(view->lookAtPoint->localEulerAngles().y, 140.0f, 1e-2f);
    Run(6.9);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(std::abs(Mathf::DeltaAngle(CameraBearing(*cam), 140.0f)), 0.0f, 25.0f)
        << "the camera has swung round towards the car's front";
    Run(0.2);
    EXPECT_EQ(view->lookAtPoint->localRotation(), Quaternion::identity());
    EXPECT_FALSE(body->isKinematic()) << "physics takes the car again";
}

TEST_F(CameraFollowTest, WithoutAViewConfigurationTheCameraStaysStill) {
    GameObject* camObject = GameObject::Create("myMainCamera");
    camObject->transform()->SetPosition({3, 4, 5});
    auto* cam = camObject->AddComponent<CameraFollow>();
    EXPECT_EQ(CameraFollow::instance.get(), cam);
    Run(1);
    cam->CameraButtonClicked();
    Run(1);
    EXPECT_EQ(camObject->transform()->position(), Vector3(3, 4, 5));
    EXPECT_FALSE(cam->target);
}
