// The SDL event path, fed with events pushed onto SDL's queue (only the event
// subsystem runs: no window, no devices).
#include <SDL.h>
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/core/Application.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::WindowEvent;
using engine::WindowEventKind;

namespace {

// The helpers below only queue events on SDL's own queue. A test must call Frame() before it reads
// Input, and several events pushed before one Frame() are handled together in push order.
class SdlInputTest : public inputtest::InputTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    // SDL's queue belongs to the whole process, so events one test leaves unread would reach the
    // next one without this flush. Every expected touch position in these tests is worked out from
    // the 1280x720 surface set here.
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::Screen::SetSize(1280, 720);
    }

    // SDL copies the event into its queue, so a local may be passed. SDL_PushEvent returns 1 when
    // the event was queued, 0 when a filter dropped it and a negative number on error. A failed
    // ASSERT here leaves only this helper; the test carries on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        Push(e);
    }
    // SDL_Event is a union, and motion and button events lay out x, y and which differently, so
    // the type decides which member is filled. Button events are for the left button. The last
    // argument tells a real mouse (0) from SDL's copy of a touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        Push(e);
    }
    // x and y run from 0 to 1 across the window, with y counted from the top. All fingers share
    // touch device 1, so only the finger id tells them apart.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Takes SDL's raw value: sticks run from -32768 to 32767, triggers from 0 to 32767.
    static void ControllerAxis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        Push(e);
    }
    static void ControllerButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        Push(e);
    }
    // SDL carries the new width and height of a size change in data1 and data2; the focus events
    // used here leave both at 0.
    static void Window(Uint8 event, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        Push(e);
    }
};

TEST_F(SdlInputTest, KeyboardMouseAndTouchReachInput) {
    // Keys by SDL name; auto-repeat is not a new press; sources hold a key together.
    Key(SDLK_w, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("W"));
    Key(SDLK_w, true, true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("W"));
    // W now has two holders, the keyboard and the injected press. The key-up that follows removes
    // only the keyboard's, so GetKey stays true.
    Input::InjectKey("W", true);
    Key(SDLK_w, false);
    Frame();
    EXPECT_TRUE(Input::GetKey("W"));  // the script still holds it
    Key(SDLK_LCTRL, true);
    Frame();
    EXPECT_TRUE(Input::GetKey("Left Ctrl"));

    // The mouse is finger 0; the window is half the drawing surface (a 2x display),
    // and window rows count from the top while ours count from the bottom.
    input->SetWindowSize(640, 360);
    // x doubles from 10 to 20. For y the row is flipped before scaling: (360 - 1 - 0) * 2 = 718,
    // so the bottom row, 359, lands on 0.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 718));
    Mouse(SDL_MOUSEMOTION, 20, 359);
    Mouse(SDL_MOUSEMOTION, 300, 10, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a touch: ignored
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 0));
    // The axis is a tenth of the movement in surface pixels: y went from 718 to 0, giving -71.8.
    // Had the copied motion at (300, 10) counted, y would have ended at 698 instead.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -71.8f);
    Mouse(SDL_MOUSEBUTTONUP, 20, 359);
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Touches arrive normalised; fingers take the lowest free id.
    Finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 502, 0.5f, 1.0f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 540));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(640, 0));
    Finger(SDL_FINGERUP, 501, 0.25f, 0.25f);
    Frame();
    Finger(SDL_FINGERDOWN, 503, 0.1f, 0.1f);
    Frame();
    // Index and finger id part ways here: the finger that stayed down moves to index 0 but keeps
    // id 1, while the new one is listed after it with id 0.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // id 0 was free again
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    // Wheel notches, either direction setting.
    SDL_Event wheel{};
    // Two notches read as 2 * 0.1 = 0.2. The flipped event keeps y at 2 and only its direction
    // field turns the sign. The axis is a per-frame amount, so a frame without a wheel event
    // brings it back to 0.
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    Push(wheel);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), -0.2f, 1e-6);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(SdlInputTest, ControllerMapsOntoTheDrivingAxesAndKeys) {
    struct Row {
        Uint8 axis;
        Sint16 value;
        const char* readAxis;
        float expected;
    };
    // Order matters, because an axis keeps its value until another event changes it. LEFTY returns
    // to 0 before the trigger rows so that it adds nothing to Vertical, and the last row gets 1 -
    // 1 = 0 only because the right trigger is still fully pressed.
    const Row rows[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1.0f},  // analog: no smoothing
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0.0f},   // inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1.0f},  // stick up drives forward
        {SDL_CONTROLLER_AXIS_LEFTY, 0, "Vertical", 0.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Fire2", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Vertical", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Fire3", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Vertical", 0.0f},  // both pedals cancel
    };
    for (const Row& r : rows) {
        ControllerAxis(r.axis, r.value);
        Frame();
        EXPECT_NEAR(Input::GetAxis(r.readAxis), r.expected, 1e-4) << r.readAxis << " at " << r.value;
    }

    ControllerButton(SDL_CONTROLLER_BUTTON_A, true);
    ControllerButton(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    ControllerButton(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(Input::GetKey("Escape"));

    // Unplugged: nothing stays held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // No controller was opened under this id, yet the removal must release what is held: Escape
    // from the Start button and the right trigger left at full by the table.
    removed.cdevice.which = 99;
    Push(removed);
    Frame();
    EXPECT_FALSE(Input::GetKey("Escape"));
    EXPECT_EQ(Input::GetAxis("Fire2"), 0.0f);
}

TEST_F(SdlInputTest, AControllerPushTakesOverFromTheTouchControls) {
    struct Row {
        Uint8 axis;
        Sint16 value;
        bool touchAfter;
    };
    // The rows are one continuous sequence. The touch controls are put back in use before each,
    // and only a move from rest to beyond the dead zone takes over: 20000 does, 24000 straight
    // after does not, and the return to 0 lets a later push count again.
    const Row rows[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, true},    // inside the dead zone: a resting stick
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, false},  // steering
        {SDL_CONTROLLER_AXIS_LEFTX, 24000, true},   // still pushed, no new push
        {SDL_CONTROLLER_AXIS_LEFTX, 0, true},       // let go
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, false},
    };
    for (const Row& r : rows) {
        Input::NoteTouchControlPress();
        ControllerAxis(r.axis, r.value);
        Frame();
        EXPECT_EQ(Input::touchControlsInUse(), r.touchAfter) << int(r.axis) << " at " << r.value;
    }
    ControllerButton(SDL_CONTROLLER_BUTTON_A, true);  // the handbrake, as Space
    // The button event is already queued but is handled only in Frame(), after this call, so the
    // controller has the last word.
    Input::NoteTouchControlPress();
    Frame();
    EXPECT_FALSE(Input::touchControlsInUse());
}

TEST_F(SdlInputTest, ClosingTheWindowQuitsWhenNobodyHandlesIt) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SdlInputTest, WindowEventsGoToSubscribersWhileSubscribed) {
    std::vector<WindowEvent> got;
    {
        // The subscription lasts as long as sub, which ends with this block. The vector is
        // declared outside because the handler holds it by reference and it is checked again
        // afterwards.
        auto sub = input->OnWindowEvent([&](const WindowEvent& e) { got.push_back(e); });
        Key(SDLK_d, true);
        Frame();
        ASSERT_TRUE(Input::GetKey("D"));
        Window(SDL_WINDOWEVENT_FOCUS_LOST);
        Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
        Frame();
        // A second frame with no new events shows that nothing is delivered twice: the count below
        // must still be 3.
        Frame();
        EXPECT_FALSE(Input::GetKey("D"));      // its key-up went to another window
        EXPECT_FALSE(engine.quitRequested());  // the handler decides
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].kind, WindowEventKind::FocusLost);
        EXPECT_EQ(got[1].kind, WindowEventKind::Resized);
        EXPECT_EQ(got[1].width, 800);
        EXPECT_EQ(got[2].kind, WindowEventKind::Quit);

        // The new window size scales the mouse: 800x600 window onto the 1280x720 surface.
        Mouse(SDL_MOUSEBUTTONDOWN, 400, 299);
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        // x is 400 * 1280 / 800 = 640; y is (600 - 1 - 299) * 720 / 600 = 360.
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 360));
    }
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_EQ(got.size(), 3u);  // unsubscribed when the subscription ended
}

}  // namespace
