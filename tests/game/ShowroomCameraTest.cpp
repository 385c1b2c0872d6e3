/*
 * Checks the two showroom cameras by driving them frame by frame and reading back their angles,
 * distances and position. The fixture makes a target and a camera object, and each scene test adds
 * the component it needs to the camera object. The CameraRotate tests pick a preset, run the
 * frames it takes and compare where the view ends up. The CameraDrag test does the same for zoom
 * and lowest height, while the angle clamp is called directly with no scene at all.
 */
#include <cmath>
#include <limits>

#include "GameFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/io/Prefs.h"
#include "game/camera/CameraDrag.h"
#include "game/camera/CameraRotate.h"

using engine::GameObject;
using engine::Vector3;

class ShowroomCamera : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        target = GameObject::Create("Stage centre");
        target->transform()->SetPosition({0, 0.75f, 0});
        cameraObject = GameObject::Create("Camera");
        cameraObject->transform()->SetPosition({0, 2, -5});
    }
    // A CameraRotate about the stage centre, its opening preset finished.
    CameraRotate* Rotate(float autoSpeed) {
        // The object is inactive while the fields are filled in, so the component has its target
        // and speed before it first runs.
        cameraObject->SetActive(false);
        auto* cam = cameraObject->AddComponent<CameraRotate>();
        cam->targetObject = target->transform();
        cam->AutoSpeed = autoSpeed;
        cameraObject->SetActive(true);
        Frames(CameraRotate::kPresetFrames + 1);
        return cam;
    }
    GameObject* target = nullptr;
    GameObject* cameraObject = nullptr;
};

TEST_F(ShowroomCamera, APresetTakesExactlyTwentyEqualStepsAndNeverTheShortWayRound) {
    CameraRotate* cam = Rotate(0.0f);  // no idle turning, so only the preset moves the yaw
    EXPECT_FLOAT_EQ(cam->xDeg, -45.0f);
    EXPECT_FLOAT_EQ(cam->yDeg, 20.0f);
    // From 300 down to -45 is 345 degrees, and 345 / 20 steps gives the 17.25 checked below. The
    // short way would be 15 degrees up, since 315 and -45 are the same heading.
    cam->xDeg = 300.0f;
    cam->SetMianPos();
    for (int frame = 1; frame <= CameraRotate::kPresetFrames; ++frame) {
        const float before = cam->xDeg;
        Frames(1);
        EXPECT_NEAR(before - cam->xDeg, 17.25f, 1e-3f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(cam->xDeg, -45.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(cam->xDeg, -45.0f) << "done after twenty frames";
    // The camera stands at the preset's distance from the centre, looking at it.
    Frames(120);
    const Vector3 toCentre = target->transform()->position() - cameraObject->transform()->position();
    EXPECT_NEAR(toCentre.magnitude(), 4.0f, 0.05f);
    // The dot product of two unit vectors reaches 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(toCentre.normalized(), cameraObject->transform()->forward()), 1.0f, 1e-3f);
}

TEST_F(ShowroomCamera, ThePlateViewIsFramedForTheShownVehicle) {
    struct Case {
        int vehicle;
        float pitch, distance;
    };
    const Case cases[] = {{3, 18.0f, 2.4f}, {11, 12.0f, 2.7f}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.vehicle);
        engine::Prefs::SetInt("CurrentVehicle", c.vehicle);
        CameraRotate* cam = Rotate(0.0f);
        cam->SetPlatePaintPos();
        Frames(CameraRotate::kPresetFrames);
        EXPECT_FLOAT_EQ(cam->xDeg, 90.0f);
        EXPECT_FLOAT_EQ(cam->yDeg, c.pitch);
        EXPECT_FLOAT_EQ(cam->desiredDistance, c.distance);
        bool logged = false;
        // Whole lines are compared, so a longer line that merely contains the number does not
        // count.
        for (const auto& line : engine::Debug::Captured())
            logged = logged || line.text == std::to_string(c.vehicle);
        EXPECT_TRUE(logged) << "the vehicle number on a line of its own";
    });
}

TEST_F(ShowroomCamera, TheRimViewStopsTheIdleTurnButADragStillTurnsAndTheMainViewResumesIt) {
    CameraRotate* cam = Rotate(0.05f);
    const float idleStart = cam->xDeg;
    Frames(60);
    EXPECT_NEAR(cam->xDeg - idleStart, 10.0f, 0.2f) << "ten degrees a second at the defaults";
    cam->SetRimPos();
    Frames(CameraRotate::kPresetFrames + 1);
    // Read only after the preset has finished, so a later change can come from nothing but
    // turning.
    const float rim = cam->xDeg;
    Frames(60);
    EXPECT_FLOAT_EQ(cam->xDeg, rim) << "no idle turning on the rim view";
    cam->OnBeginDrag();
    engine::Input::InjectAxis("Mouse X", 1.0f);
    Frames(10);
    engine::Input::InjectAxis("Mouse X", std::numeric_limits<float>::quiet_NaN());
    cam->OnEndrag();
    EXPECT_GT(cam->xDeg, rim + 5.0f) << "a drag turns it";
    const float dragged = cam->xDeg;
    Frames(30);
    EXPECT_FLOAT_EQ(cam->xDeg, dragged);
    cam->SetMianPos();
    Frames(CameraRotate::kPresetFrames + 1);
    const float main = cam->xDeg;
    // Thirty frames are half a second, about 5 degrees at this speed; asking for 4 leaves some
    // slack.
    Frames(30);
    EXPECT_GT(cam->xDeg, main + 4.0f) << "turning by itself again";
}

TEST_F(ShowroomCamera, DragCameraPresetsPassTheWheelRangeAndTheCameraKeepsAboveTheWaterLine) {
    target->transform()->SetPosition({0, 0, 0});
    auto* cam = cameraObject->AddComponent<CameraDrag>();
    cam->TargetLookAt = target->transform();
    Frames(1);
    EXPECT_FLOAT_EQ(cam->desiredDistance, 25.0f);
    cam->SetHoodPos();
    Run(2.0);
    EXPECT_NEAR(cam->Distance, 4.6f, 0.01f) << "closer than the wheel may zoom (10 to 50)";
    cam->SetRimPos();  // pitch -15: below the target, which stands on the ground
    // Starts above any real height, so the first frame replaces it. Following the minimum over all
    // frames catches a brief dip that the final position would hide, and the check on the final
    // height shows that the camera really comes to rest on the limit.
    float lowest = 1e9f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowest = std::min(lowest, cameraObject->transform()->position().y);
    }
    EXPECT_GE(lowest, CameraDrag::kWaterLine - 1e-4f);
    EXPECT_NEAR(cameraObject->transform()->position().y, CameraDrag::kWaterLine, 0.01f);
    cam->Reset();
    EXPECT_FLOAT_EQ(cam->desiredDistance, 25.0f);
    EXPECT_FLOAT_EQ(cam->mouseY, 10.0f);
}

TEST(CameraDragAngles, WrapLikeWholeTurnsAndEndForAnyInput) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float angle, min, max, expect;
    };
    // Whole turns come off first and the range applies afterwards: 725 - 720 = 5, and -400 + 360 =
    // -40 is just inside -40 to 80. A full 360 that is in range stays 360. Input that is not
    // finite gives 0, not the nearest limit. At 1e30 a float no longer changes when 360 is
    // subtracted, so a loop that takes off one turn at a time would never end.
    const Case cases[] = {
        {725, -360, 360, 5},  {-725, -360, 360, -5}, {360, -360, 360, 360},
        {-400, -40, 80, -40}, {100, -40, 80, 80},    {nan, -360, 360, 0},
        {inf, -360, 360, 0},  {-inf, -40, 80, 0},    {1e30f, -360, 360, std::fmod(1e30f, 360.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const float got = CameraDrag::ClampAngle(c.angle, c.min, c.max);
        EXPECT_TRUE(std::isfinite(got));
        EXPECT_FLOAT_EQ(got, c.expect);
    }
}
