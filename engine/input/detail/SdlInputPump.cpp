/*
 * Turns SDL's queued events into key, pointer and scroll events on an InputState, controller axis
 * values, and a list of window events. Pump polls until the queue is empty and handles windows,
 * keys, mouse and touch itself, while OnController takes the controller events. The left mouse
 * button and touches share one set of finger ids, so mouseDown_ and fingers_ have to change in
 * step with the presses and releases queued. Controller buttons are queued as keys under a source
 * of their own, so they can be released apart from the keyboard's when a controller goes.
 */
#include "engine/input/detail/SdlInputPump.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/detail/KeyNames.h"

namespace engine::detail {
namespace {

// Both zones are fractions of full travel and must stay below 1, because DeadZone divides by 1 -
// zone.
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDeadZone = 0.05f;

// Past the dead zone the value is rescaled so a stick still reaches 0..1 smoothly.
float DeadZone(float v, float zone) {
    // Works on the magnitude and puts the sign back last, so both directions behave alike. With a
    // zone of 0.2, an input of 0.2 gives 0, -0.6 gives -(0.6 - 0.2) / 0.8 = -0.5, and 1 gives 1.
    float m = std::fabs(v);
    if (m <= zone) return 0.0f;
    return std::copysign(std::min(1.0f, (m - zone) / (1.0f - zone)), v);
}

// These names go to QueueKey as they stand, not through CanonicalKeyName, so each must already
// have SDL's exact spelling. A button without a mapping gives nullptr, and OnController then
// queues nothing.
const char* ControllerButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Space";
        case SDL_CONTROLLER_BUTTON_B:
            return "Left Ctrl";
        case SDL_CONTROLLER_BUTTON_Y:
            return "C";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Return";
        case SDL_CONTROLLER_BUTTON_START:
            return "Escape";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Right";
        default:
            return nullptr;
    }
}

// An empty name is what CanonicalKeyName returns for a key SDL does not know; it is dropped here
// so callers need no check of their own.
void QueueKey(InputState& state, const std::string& name, bool down, uint8_t source) {
    if (name.empty()) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.source = source;
    e.down = down;
    e.key = name;
    state.Queue(std::move(e));
}

// Positions are in screen pixels with y growing upwards, so callers convert with mousePixels or
// touchPixels first.
void QueuePointer(InputState& state, InputEvent::Kind kind, int finger, Vector2 position) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = position;
    state.Queue(std::move(e));
}

}  // namespace

// Ownership is noted only when this call started the subsystem, so the destructor shuts down no
// more than was started here. A failed start is just logged; keyboard, mouse and touch do not
// depend on it.
SdlInputPump::SdlInputPump() {
    // Controllers only matter with a window; tests that start just the event
    // subsystem must not go looking for devices.
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsControllerSubsystem_ = true;
        else
            Debug::LogWarning(std::string("Input: no game controller support: ") + SDL_GetError());
    }
}

SdlInputPump::~SdlInputPump() {
    // After SDL_Quit the controllers are gone already and must not be closed again.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // Controllers are closed before the subsystem they belong to is shut down.
        for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
        if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Returns the lowest id not in use: with the mouse held and one touch on 1, the next touch gets 2,
// and a lifted finger's id is handed out again. Pump also compares the result with 0 to learn
// whether finger 0 is free.
int SdlInputPump::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = id == 0 && mouseDown_;
        for (const auto& [sdl, ours] : fingers_) used = used || ours == id;
        if (!used) return id;
    }
}

void SdlInputPump::OnController(const SDL_Event& e, InputState& state) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    // For an added device `which` is a device index, but the removed event carries
                    // the instance id, so the map is keyed by instance id.
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                    if (controllers_.count(id))
                        SDL_GameControllerClose(c);  // already open: drop the extra reference
                    else
                        controllers_[id] = c;
                    Debug::Log(std::string("Input: controller '") +
                               (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?") + "' connected");
                }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Nothing stays held by a controller that is gone.
            for (int a = 0; a < static_cast<int>(ControllerAxis::Count); ++a)
                state.SetControllerAxis(static_cast<ControllerAxis>(a), 0.0f);
            // Axis values and key events carry no controller id, so the reset covers the
            // controller source as a whole, even when the removed device was not in the map.
            state.QueueRelease(kControllerSource, false);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's axis range is -32768 to 32767, so the lowest value divides to slightly less
            // than -1 and is clamped. 16384 gives about 0.5.
            float v = std::max(-1.0f, e.caxis.value / 32767.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    state.SetControllerAxis(ControllerAxis::LeftX, DeadZone(v, kStickDeadZone));
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
                    state.SetControllerAxis(ControllerAxis::LeftY, -DeadZone(v, kStickDeadZone));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    state.SetControllerAxis(ControllerAxis::TriggerLeft, DeadZone(v, kTriggerDeadZone));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    state.SetControllerAxis(ControllerAxis::TriggerRight, DeadZone(v, kTriggerDeadZone));
                    break;
                // The right stick has no use here, so its axes end up in this branch.
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* key = ControllerButtonKey(e.cbutton.button))
                QueueKey(state, key, e.type == SDL_CONTROLLERBUTTONDOWN, kControllerSource);
            break;
        default:
            break;
    }
}

// The window size is taken by reference and can change halfway through the queue: mouse events
// after a resize use the new size within the same call. The screen size is read once, before the
// loop.
void SdlInputPump::Pump(InputState& state, std::vector<WindowEvent>& windowEvents, int& windowWidth,
                        int& windowHeight) {
    const float screenW = static_cast<float>(Screen::width()), screenH = static_cast<float>(Screen::height());
    // Scales window coordinates to screen pixels. With an 800x600 window and a 1600x1200 screen,
    // row 599 at the bottom gives (600 - 1 - 599) * 2 = 0 and row 0 gives 1198. The fallback to
    // the screen size also keeps the division away from zero.
    auto mousePixels = [&](int x, int y) {
        float ww = windowWidth > 0 ? static_cast<float>(windowWidth) : screenW;
        float wh = windowHeight > 0 ? static_cast<float>(windowHeight) : screenH;
        // Window rows count down from the top; ours count up from the bottom.
        return Vector2(static_cast<float>(x) * screenW / ww,
                       (wh - 1.0f - static_cast<float>(y)) * screenH / wh);
    };
    // SDL gives touches as fractions of the window from 0 to 1, so the window size is not needed;
    // only y is turned over.
    auto touchPixels = [&](float nx, float ny) { return Vector2(nx * screenW, (1.0f - ny) * screenH); };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                windowEvents.push_back({WindowEventKind::Quit});
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                windowEvents.push_back({WindowEventKind::FocusLost});
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                windowEvents.push_back({WindowEventKind::FocusGained});
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Keys released while another window has focus never reach us.
                        state.QueueRelease(kKeyboardSource, true);
                        // The held pointers are forgotten too. If their button up or finger up
                        // still arrives later, the checks below drop it, because its press is no
                        // longer known.
                        mouseDown_ = false;
                        fingers_.clear();
                        windowEvents.push_back({WindowEventKind::FocusLost});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        windowEvents.push_back({WindowEventKind::FocusGained});
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // A size without area is ignored, so mousePixels keeps scaling by the last
                        // usable one.
                        if (e.window.data1 > 0 && e.window.data2 > 0) {
                            windowWidth = e.window.data1;
                            windowHeight = e.window.data2;
                            windowEvents.push_back({WindowEventKind::Resized, windowWidth, windowHeight});
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        windowEvents.push_back({WindowEventKind::Minimized});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        windowEvents.push_back({WindowEventKind::Restored});
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // SDL repeats the key down event while a key is held; only the first press is a
                // real edge.
                if (e.key.repeat) break;
                QueueKey(state, CanonicalKeyName(SDL_GetKeyName(e.key.keysym.sym)), e.type == SDL_KEYDOWN,
                         kKeyboardSource);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (down && FreeFingerId() != 0) break;  // a touch holds finger 0
                    // Drops a release whose press was ignored because of a touch, or forgotten
                    // when focus was lost.
                    if (!down && !mouseDown_) break;
                    mouseDown_ = down;
                    QueuePointer(state, down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, 0,
                                 mousePixels(e.button.x, e.button.y));
                } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
                    // Index 0 of the table is the empty name, so right maps to 1 and middle to 2.
                    // They use the keyboard source and are therefore included in the release on
                    // focus loss.
                    QueueKey(state, kMouseButtonKey[e.button.button == SDL_BUTTON_RIGHT ? 1 : 2], down,
                             kKeyboardSource);
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Moves without a button held still go out as finger 0, unless a touch owns that
                // id; they would otherwise drag the touch's pointer about. mouseDown_ is tested
                // first because a held mouse makes finger 0 count as taken as well.
                if (!mouseDown_ && FreeFingerId() != 0) break;
                QueuePointer(state, InputEvent::Kind::PointerMove, 0, mousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // preciseY can hold fractions of a notch. A flipped wheel reports the opposite
                // sign, which is undone so that one sign means one direction on every system.
                float notches = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                InputEvent s;
                s.kind = InputEvent::Kind::Scroll;
                s.notches = notches;
                state.Queue(std::move(s));
                break;
            }
            case SDL_FINGERDOWN: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse
                // A second down for a finger already tracked would give it a new id and leave the
                // first one without a release.
                if (fingers_.count(e.tfinger.fingerId)) break;
                int id = FreeFingerId();
                fingers_[e.tfinger.fingerId] = id;
                QueuePointer(state, InputEvent::Kind::PointerDown, id, touchPixels(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto it = fingers_.find(e.tfinger.fingerId);
                // Unknown fingers are those whose down was skipped, or that were held when focus
                // was lost.
                if (it == fingers_.end()) break;
                bool up = e.type == SDL_FINGERUP;
                QueuePointer(state, up ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove,
                             it->second, touchPixels(e.tfinger.x, e.tfinger.y));
                // Erased only after the event is queued, since the iterator supplies the id; from
                // here on the id can be given to another finger.
                if (up) fingers_.erase(it);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                OnController(e, state);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine::detail
