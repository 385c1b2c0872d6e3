/*
 * Answers game code's input questions and accepts injected input, keeping nothing of its own:
 * every call ends at the one shared InputState. Queries read that state directly. Injected keys
 * and pointer events are checked, packed into an InputEvent and queued there, while axis and
 * acceleration values are handed on as given. Key names pass through CanonicalKeyName on both the
 * query and the injection side, so both use the same spelling.
 */
#include "engine/input/Input.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/input/detail/InputState.h"
#include "engine/input/detail/KeyNames.h"

namespace engine {
namespace {

detail::InputState& State() { return detail::InputState::Get(); }

// Guards the lookups in kMouseButtonKey, which is indexed by the button number.
bool ValidButton(int button) { return button >= 0 && button <= 2; }

}  // namespace

bool Input::GetKey(const KeyName& key) { return State().KeyHeld(detail::CanonicalKeyName(key)); }
bool Input::GetKeyDown(const KeyName& key) { return State().KeyDown(detail::CanonicalKeyName(key)); }
bool Input::GetKeyUp(const KeyName& key) { return State().KeyUp(detail::CanonicalKeyName(key)); }
bool Input::anyKey() { return State().AnyKey(); }

float Input::GetAxis(const std::string& name) {
    const detail::AxisState* a = State().Axis(name);
    // An unknown axis comes back as null and reads as 0, so a misspelt name gives no warning here.
    return a ? a->value : 0.0f;
}
float Input::GetAxisRaw(const std::string& name) {
    const detail::AxisState* a = State().Axis(name);
    return a ? a->raw : 0.0f;
}
bool Input::GetButton(const std::string& name) {
    const detail::AxisState* a = State().Axis(name);
    // Uses the raw value, so smoothing can't delay or prolong the press. A negative raw value
    // counts as held too.
    return a && a->raw != 0.0f;
}
bool Input::GetButtonDown(const std::string& name) {
    const detail::AxisState* a = State().Axis(name);
    // Only a change from zero to nonzero is a press; an axis going straight from -1 to 1 isn't a
    // new one.
    return a && a->raw != 0.0f && a->prevRaw == 0.0f;
}

// Button 0 is finger 0 (the left mouse button or the first touch); 1 and 2 are
// the right and middle mouse buttons, kept with the keys.
bool Input::GetMouseButton(int button) {
    if (!ValidButton(button)) return false;
    return button == 0 ? State().PointerHeld(0) : State().KeyHeld(detail::kMouseButtonKey[button]);
}
bool Input::GetMouseButtonDown(int button) {
    if (!ValidButton(button)) return false;
    return button == 0 ? State().PointerBegan(0) : State().KeyDown(detail::kMouseButtonKey[button]);
}
bool Input::GetMouseButtonUp(int button) {
    if (!ValidButton(button)) return false;
    return button == 0 ? State().PointerEnded(0) : State().KeyUp(detail::kMouseButtonKey[button]);
}
Vector2 Input::mousePosition() { return State().PointerPosition(0); }
int Input::touchCount() { return static_cast<int>(State().Touches().size()); }
Touch Input::GetTouch(int index) {
    const auto& touches = State().Touches();
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
        Debug::LogWarning("Input.GetTouch(" + std::to_string(index) + ") with " +
                          std::to_string(touches.size()) + " touches; returning a cancelled touch");
        Touch none;
        // A Touch starts out in phase Began, which callers would take for a new touch, so the
        // placeholder is marked Canceled.
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return State().Touches(); }
Vector3 Input::acceleration() { return State().Acceleration(); }
void Input::NoteTouchControlPress() { State().NoteTouchControlPress(); }
bool Input::touchControlsInUse() { return State().touchControlsInUse(); }

void Input::InjectKey(const KeyName& key, bool down) {
    const std::string& name = detail::CanonicalKeyName(key);
    // An empty canonical name means the key is unknown; the event is dropped with a warning that
    // quotes the name as the caller wrote it.
    if (name.empty()) {
        Debug::LogWarning("Input: no key named '" + key + "'");
        return;
    }
    detail::InputEvent e;
    e.kind = detail::InputEvent::Kind::Key;
    // Marks the event as coming from injection and not from a device.
    e.source = detail::kInjectedSource;
    e.down = down;
    e.key = name;
    State().Queue(std::move(e));
}

// No check for finite values here, unlike for pointers: NaN is the agreed way to release the axis.
void Input::InjectAxis(const std::string& name, float value) { State().InjectAxis(name, value); }

namespace {
// Shared by the three pointer injections, so down, move and up follow the same rule: a NaN or
// infinite coordinate is reported and never reaches the queue.
void QueuePointer(detail::InputEvent::Kind kind, int fingerId, Vector2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Debug::LogWarning("Input: pointer position is not a number; ignored");
        return;
    }
    detail::InputEvent e;
    e.kind = kind;
    e.finger = fingerId;
    e.position = position;
    State().Queue(std::move(e));
}
}  // namespace

void Input::InjectPointerDown(int fingerId, Vector2 position) {
    QueuePointer(detail::InputEvent::Kind::PointerDown, fingerId, position);
}
void Input::InjectPointerMove(int fingerId, Vector2 position) {
    QueuePointer(detail::InputEvent::Kind::PointerMove, fingerId, position);
}
void Input::InjectPointerUp(int fingerId, Vector2 position) {
    QueuePointer(detail::InputEvent::Kind::PointerUp, fingerId, position);
}
void Input::InjectAcceleration(Vector3 g) { State().InjectAcceleration(g); }
void Input::ResetAll() { State().Reset(); }

}  // namespace engine
