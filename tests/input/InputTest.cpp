#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "InputFixture.h"
#include "engine/core/Time.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::VirtualInput;
using inputtest::InputTest;

namespace {

constexpr float kStep = 3.0f / 60.0f;  // axis change per frame at 3 units/s and 60 frames/s
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(InputTest, AxisSmoothsTowardKeysAndSnapsOnReversal) {
    // Each row: keys to press/release before the frame, frames to run, expected axis and raw afterwards.
    struct Row {
        const char* press;
        const char* release;
        int frames;
        float axis, raw;
    };
    const Row rows[] = {
        {"D", nullptr, 1, kStep, 1},  // rises at the sensitivity, raw jumps at once
        {nullptr, nullptr, 9, 10 * kStep, 1},
        {nullptr, nullptr, 15, 1, 1},  // and stops at 1
        {"Left", "D", 1, -kStep, -1},  // reversal: snaps through 0, then moves on
        {nullptr, nullptr, 3, -4 * kStep, -1},
        {nullptr, "Left", 2, -2 * kStep, 0},  // released: falls back at the gravity
        {nullptr, nullptr, 5, 0, 0},          // and rests at 0, not past it
    };
    for (const Row& r : rows) {
        if (r.press) Input::InjectKey(r.press, true);
        if (r.release) Input::InjectKey(r.release, false);
        for (int i = 0; i < r.frames; ++i) Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), r.axis, 1e-4)
            << "after pressing " << (r.press ? r.press : "-");
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), r.raw);
    }

    // Smoothing runs on frame time: a paused game (time scale 0) still moves its menus' axes.
    engine::Time::SetTimeScale(0.0f);
    Input::InjectKey("W", true);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), kStep, 1e-4);
    EXPECT_NEAR(Input::GetAxis("Fire2"), kStep, 1e-4);  // the throttle pedal shares W

    // The handbrake bites in the frame it is pressed.
    Input::InjectKey("Space", true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, KeyEdgesLastExactlyOneWholeFrame) {
    struct Sample {
        bool downInUpdate, downInLate, held, up;
    };
    std::vector<Sample> seen;
    Sample current{};
    probe->onUpdate = [&] {
        current = {};
        current.downInUpdate = Input::GetKeyDown("W");
    };
    probe->onLateUpdate = [&] {
        current.downInLate = Input::GetKeyDown("w");  // names are matched as SDL matches them
        current.held = Input::GetKey("W");
        current.up = Input::GetKeyUp("W");
        seen.push_back(current);
    };
    auto frameSample = [&] {
        Frame();
        return seen.back();
    };

    Input::InjectKey("W", true);
    Sample s = frameSample();
    EXPECT_TRUE(s.downInUpdate && s.downInLate && s.held && !s.up);
    s = frameSample();
    EXPECT_TRUE(!s.downInUpdate && !s.downInLate && s.held && !s.up);
    Input::InjectKey("W", false);
    s = frameSample();
    EXPECT_TRUE(!s.downInUpdate && !s.held && s.up);
    s = frameSample();
    EXPECT_TRUE(!s.held && !s.up);

    // Pressed and released between two frames: the press is not lost, and each
    // edge still gets its own frame.
    Input::InjectKey("W", true);
    Input::InjectKey("W", false);
    s = frameSample();
    EXPECT_TRUE(s.downInUpdate && s.held && !s.up);
    s = frameSample();
    EXPECT_TRUE(!s.downInUpdate && !s.held && s.up);
    s = frameSample();
    EXPECT_TRUE(!s.downInUpdate && !s.held && !s.up);

    EXPECT_FALSE(Input::GetKey("NotAKey"));
}

TEST_F(InputTest, PointerGivesTouchPhasesInBottomLeftPixels) {
    struct Step {
        enum { Down, Move, Up, None } action;
        Vector2 at;
        TouchPhase phase;
        Vector2 delta;
        float mouseX;
    };
    const Step steps[] = {
        {Step::Down, {100, 50}, TouchPhase::Began, {0, 0}, 0},
        {Step::Move, {130, 70}, TouchPhase::Moved, {30, 20}, 3.0f},  // 10 px per unit
        {Step::None, {}, TouchPhase::Stationary, {0, 0}, 0},
        {Step::Up, {140, 70}, TouchPhase::Ended, {10, 0}, 1.0f},
    };
    for (const Step& s : steps) {
        if (s.action == Step::Down) Input::InjectPointerDown(0, s.at);
        if (s.action == Step::Move) Input::InjectPointerMove(0, s.at);
        if (s.action == Step::Up) Input::InjectPointerUp(0, s.at);
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        engine::Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.deltaPosition, s.delta);
        EXPECT_NEAR(Input::GetAxis("Mouse X"), s.mouseX, 1e-5);
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.phase == TouchPhase::Began);
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.phase == TouchPhase::Ended);
        EXPECT_EQ(Input::GetMouseButton(0), s.phase != TouchPhase::Ended);
    }
    EXPECT_EQ(Input::mousePosition(), Vector2(140, 70));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(140, 70));  // the mouse stays where it was lifted

    // A tap shorter than a frame still begins in one frame and ends in the next.
    Input::InjectPointerDown(0, {5, 5});
    Input::InjectPointerUp(0, {5, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TwoFingersAreTrackedIndependently) {
    Input::InjectPointerDown(1, {800, 300});
    Input::InjectPointerDown(0, {200, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // listed in the order they went down
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);

    Input::InjectPointerMove(1, {820, 300});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    Input::InjectPointerUp(1, {820, 300});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 300));

    // Out of range reads as a cancelled touch, not a crash.
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, VirtualControlsAreSeparateFromKeyboardAxes) {
    VirtualInput::SetAxis("Horizontal", 0.7f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::InjectKey("D", true);
    Frame();
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.7f);

    // A virtual button pressed during one frame's Update reads as down for the whole next frame only.
    int updates = 0;
    std::vector<std::pair<bool, bool>> downSeen;  // (in Update, in LateUpdate)
    probe->onUpdate = [&] {
        if (++updates == 1) VirtualInput::SetButton("Camera", true);
        downSeen.push_back({VirtualInput::GetButtonDown("Camera"), false});
    };
    probe->onLateUpdate = [&] { downSeen.back().second = VirtualInput::GetButtonDown("Camera"); };
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(downSeen.size(), 3u);
    EXPECT_EQ(downSeen[0], std::make_pair(false, false));
    EXPECT_EQ(downSeen[1], std::make_pair(true, true));
    EXPECT_EQ(downSeen[2], std::make_pair(false, false));
    EXPECT_TRUE(VirtualInput::GetButton("Camera"));
    EXPECT_FALSE(Input::GetButton("Camera"));
}

TEST_F(InputTest, InjectedAxesAndTiltHoldUntilReleased) {
    Input::InjectAxis("Vertical", 0.4f);
    Input::InjectKey("S", true);  // an injected value wins over the keys
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.4f);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.4f);
    }
    Input::InjectAxis("Vertical", kNaN);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);  // back to the keys
    Input::InjectAxis("Horizontal", 7.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // held values stay in range

    // Q/E tilt the emulated accelerometer, smoothed like an axis.
    Input::InjectKey("E", true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(Input::acceleration().x, 10 * kStep, 1e-4);
    EXPECT_LT(Input::acceleration().z, 0.0f);
    Input::InjectAcceleration({-0.3f, 0.0f, -0.95f});
    Frame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.3f);
    Input::InjectAcceleration({kNaN, kNaN, kNaN});
    Frame();
    EXPECT_NEAR(Input::acceleration().x, 12 * kStep, 1e-4);  // the keys kept tilting underneath
}

TEST_F(InputTest, TouchControlsDriveUntilTheNextDrivingInputFromADevice) {
    // Each row: what happens after an on-screen control was pressed, and whether
    // the touch controls still drive afterwards.
    struct Row {
        const char* what;
        std::function<void()> before;  // held before the press (no edge after it)
        std::function<void()> after;
        bool touchAfter;
    };
    const Row rows[] = {
        {"W goes down", nullptr, [] { Input::InjectKey("W", true); }, false},
        {"the handbrake key", nullptr, [] { Input::InjectKey("Space", true); }, false},
        {"an arrow key", nullptr, [] { Input::InjectKey("Left", true); }, false},
        {"W held since before the press", [] { Input::InjectKey("W", true); }, nullptr, true},
        {"tilting with Q", nullptr, [] { Input::InjectKey("Q", true); }, true},
        {"the camera key", nullptr, [] { Input::InjectKey("C", true); }, true},
        {"pause", nullptr, [] { Input::InjectKey("Escape", true); }, true},
        {"a script holds the throttle", nullptr, [] { Input::InjectAxis("Vertical", 0.4f); }, false},
        {"mouse motion", nullptr, [] { Input::InjectAxis("Mouse X", 3.0f); }, true},
        {"another finger", nullptr,
         [] {
             Input::InjectPointerDown(1, {900, 100});
         },
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.before) r.before();
        Frame();
        EXPECT_FALSE(Input::touchControlsInUse()) << "nothing on screen was pressed yet";
        Input::NoteTouchControlPress();
        EXPECT_TRUE(Input::touchControlsInUse());
        if (r.after) r.after();
        Frame();
        Frame();
        EXPECT_EQ(Input::touchControlsInUse(), r.touchAfter);
        Input::ResetAll();
    }
}

}  // namespace
