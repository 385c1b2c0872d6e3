/*
 * Turns queued key, pointer and scroll events into one consistent picture of input per frame,
 * which the query methods then read. Events collect in a queue; BeginFrame clears the last frame's
 * edges, ApplyQueued applies what it can and holds back the rest, and UpdateAxes then derives the
 * axes and tilt from the resulting keys, pointers and controller values. That order matters,
 * because the per-frame `changed` flags decide whether an event may apply. Controller values and
 * injected axes or acceleration bypass the queue and are stored directly.
 */
#include "engine/input/detail/InputState.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/input/detail/KeyNames.h"

namespace engine::detail {
namespace {

// Where an axis takes its analog part from, besides its keys.
enum class Analog { None, LeftX, Vertical, TriggerRight, TriggerLeft, PointerX, PointerY, Scroll };

// The named axes and what drives them. Keys are canonical SDL names. Rates are
// units per second: sensitivity toward a held key's value, gravity back to 0.
// Snap drops to 0 at once when the held direction reverses, so steering from
// full left to right does not coast through the middle.
struct AxisBinding {
    // Also the key into axes_, so each name in the table must be unique.
    const char* name;
    std::vector<const char*> negative, positive;
    float sensitivity, gravity;
    bool snap;
    Analog analog;
};

// One table drives UpdateAxes, IsAxisName and IsDrivingKey, so a new row is picked up by all
// three. The pointer rows have zero rates because UpdateAxes skips smoothing for them.
const std::vector<AxisBinding>& Bindings() {
    static const std::vector<AxisBinding> bindings = {
        {"Horizontal", {"Left", "A"}, {"Right", "D"}, 3.0f, 3.0f, true, Analog::LeftX},
        {"Vertical", {"Down", "S"}, {"Up", "W"}, 3.0f, 3.0f, true, Analog::Vertical},
        // Throttle and brake as separate pedals, on the same keys as "Vertical" so
        // the separate-axes driving mode works on a keyboard too.
        {"Fire2", {}, {"Up", "W"}, 3.0f, 3.0f, false, Analog::TriggerRight},
        {"Fire3", {}, {"Down", "S"}, 3.0f, 3.0f, false, Analog::TriggerLeft},
        // The handbrake bites at once.
        {"Jump", {}, {"Space"}, 1000.0f, 1000.0f, false, Analog::None},
        {"Mouse X", {}, {}, 0, 0, false, Analog::PointerX},
        {"Mouse Y", {}, {}, 0, 0, false, Analog::PointerY},
        {"Mouse ScrollWheel", {}, {}, 0, 0, false, Analog::Scroll},
    };
    return bindings;
}

// Emulated tilt on a keyboard: Q leans left, E right, at the axis rates.
constexpr float kTiltRate = 3.0f;

// With sensitivity 3 and dt 0.02 a held key moves the value by 0.06 a frame, taking a third of a
// second to reach 1. Reversing from -1 with snap gives 0.06 on the first frame, without it -0.94.
float Smooth(float current, float target, float sensitivity, float gravity, bool snap, float dt) {
    if (target == 0.0f) return Mathf::MoveTowards(current, 0.0f, gravity * dt);
    if (snap && current * target < 0.0f) current = 0.0f;
    return Mathf::MoveTowards(current, target, sensitivity * dt);
}

}  // namespace

InputState& InputState::Get() {
    static InputState state;
    return state;
}

// Assigning a fresh object also drops queued events, injected values and the overflow warning
// flag. Pointers obtained from Axis do not survive this.
void InputState::Reset() { *this = InputState(); }

void InputState::Queue(InputEvent e) {
    if (queue_.size() >= kMaxQueued) {
        if (!overflowWarned_)
            Debug::LogWarning("Input: event queue full (is an InputService polling?); dropping events");
        // Stays set until Reset, so a long overflow logs one line rather than one per event.
        overflowWarned_ = true;
        return;
    }
    queue_.push_back(std::move(e));
}

// The releases are queued, not applied here, so they produce normal up edges in ApplyQueued. Queue
// touches only queue_, so keys_ and pointers_ do not change under these loops.
void InputState::QueueRelease(uint8_t source, bool pointers) {
    for (const auto& [name, k] : keys_)
        if (k.holders & source) {
            InputEvent e;
            e.kind = InputEvent::Kind::Key;
            e.source = source;
            e.down = false;
            e.key = name;
            Queue(std::move(e));
        }
    if (!pointers) return;
    for (const auto& [finger, p] : pointers_)
        if (p.held) {
            InputEvent e;
            e.kind = InputEvent::Kind::PointerUp;
            e.finger = finger;
            // ApplyPointer stores the position of every event it applies, so a release without one
            // would move the pointer.
            e.position = p.position;
            Queue(std::move(e));
        }
}

// Must run before ApplyQueued: clearing `changed` is what lets events held back in the previous
// frame apply now.
void InputState::BeginFrame() {
    for (auto& [name, k] : keys_) k.down = k.up = k.changed = false;
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        // Finger 0 stays after it lifts: it is also the hovering mouse.
        if (p.ended && it->first != 0) {
            it = pointers_.erase(it);
            continue;
        }
        p.began = p.ended = p.changed = false;
        // Makes the coming frame's delta start from where the pointer ended the last one.
        p.framePosition = p.position;
        ++it;
    }
    scrollNotches_ = 0;
}

// Edges come from the combined holders, not from single events. With keyboard (1) and injected (4)
// both holding, holders is 5; a keyboard release leaves 4, so the key stays down and no up edge
// appears.
bool InputState::ApplyKey(const InputEvent& e) {
    KeyState& k = keys_[e.key];
    uint8_t holders = e.down ? (k.holders | e.source) : (k.holders & ~e.source);
    bool was = k.holders != 0, now = holders != 0;
    // Returns before holders is written, so the retry in the next frame starts from unchanged
    // state.
    if (was != now && k.changed) return false;
    k.holders = holders;
    if (was != now) {
        k.changed = true;
        (now ? k.down : k.up) = true;
        if (now && IsDrivingKey(e.key)) touchControls_ = false;
    }
    return true;
}

// A refused event leaves the position alone too, so a tap's touch stays at its last applied place
// until the lift is applied.
bool InputState::ApplyPointer(const InputEvent& e) {
    Pointer& p = pointers_[e.finger];
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            if (p.held) break;  // a second down is a move
            if (p.changed) return false;
            p.held = p.began = p.changed = true;
            p.ended = false;
            p.framePosition = e.position;
            // Numbered per press, not per finger, so a finger that lifts and returns moves to the
            // end of the touch list.
            p.order = nextOrder_++;
            break;
        case InputEvent::Kind::PointerUp:
            if (!p.held) break;  // lifting a finger that is not down only moves it
            if (p.changed) return false;
            p.held = false;
            p.ended = p.changed = true;
            break;
        default:
            break;
    }
    p.position = e.position;
    return true;
}

void InputState::ApplyQueued() {
    std::vector<InputEvent> events;
    // Taking the queue leaves queue_ empty, so the events pushed back below keep their order and
    // come ahead of anything queued later.
    events.swap(queue_);
    std::unordered_set<std::string> waitingKeys;
    std::unordered_set<int> waitingFingers;
    for (auto& e : events) {
        bool applied = true;
        switch (e.kind) {
            case InputEvent::Kind::Key:
                // Once one event of a key waits, its later ones must too. For down, up, down in
                // one frame, the second down would otherwise apply as a no-op, and the waiting up
                // would leave the key released. Instead the three edges take three frames.
                applied = !waitingKeys.count(e.key) && ApplyKey(e);
                if (!applied) waitingKeys.insert(e.key);
                break;
            case InputEvent::Kind::Scroll:
                scrollNotches_ += e.notches;
                break;
            default:
                applied = !waitingFingers.count(e.finger) && ApplyPointer(e);
                if (!applied) waitingFingers.insert(e.finger);
                break;
        }
        if (!applied) queue_.push_back(std::move(e));
    }
    BuildTouches();
}

// Rebuilt from scratch each frame. A hovering finger 0 is neither held nor ended, so it is left
// out.
void InputState::BuildTouches() {
    std::vector<std::pair<unsigned long long, Touch>> listed;
    for (const auto& [finger, p] : pointers_) {
        if (!p.held && !p.ended) continue;
        Touch t;
        t.fingerId = finger;
        t.position = p.position;
        // Measured from the start of the frame, so several moves in one frame add up to a single
        // delta.
        t.deltaPosition = p.began ? Vector2() : p.position - p.framePosition;
        if (p.began)
            t.phase = TouchPhase::Began;
        else if (p.ended)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition.sqrMagnitude() > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
        listed.emplace_back(p.order, t);
    }
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    touches_.clear();
    for (auto& [order, t] : listed) touches_.push_back(t);
}

// Zero while finger 0 only hovers, so the pointer axes move only during a drag, including the
// frame it ends.
Vector2 InputState::PrimaryDelta() const {
    auto it = pointers_.find(0);
    if (it == pointers_.end()) return {};
    const Pointer& p = it->second;
    if (p.began || (!p.held && !p.ended)) return {};
    return p.position - p.framePosition;
}

// Expects this frame's events to be applied already. A dt of 0 gives smoothing no step, though raw
// values still follow the keys and a snap still drops to 0.
void InputState::UpdateAxes(float dt) {
    auto held = [this](const std::vector<const char*>& names) {
        for (const char* n : names)
            if (KeyHeld(n)) return true;
        return false;
    };
    auto c = [this](ControllerAxis a) { return controller_[static_cast<int>(a)]; };
    Vector2 delta = PrimaryDelta() / kPixelsPerMouseUnit;
    for (const AxisBinding& b : Bindings()) {
        AxisState& s = axes_[b.name];
        // Saved before raw is overwritten below, since button edges compare the two.
        s.prevRaw = s.raw;
        float analog = 0;
        switch (b.analog) {
            case Analog::LeftX:
                analog = c(ControllerAxis::LeftX);
                break;
            case Analog::Vertical: {
                // The stick or the triggers (right forward, left back), whichever is pushed further.
                float stick = c(ControllerAxis::LeftY);
                float pedals = c(ControllerAxis::TriggerRight) - c(ControllerAxis::TriggerLeft);
                // With the stick at 0.3, right trigger 0.8 and left 0.1, pedals is 0.7 and wins.
                analog = std::fabs(stick) >= std::fabs(pedals) ? stick : pedals;
                break;
            }
            case Analog::TriggerRight:
                analog = c(ControllerAxis::TriggerRight);
                break;
            case Analog::TriggerLeft:
                analog = c(ControllerAxis::TriggerLeft);
                break;
            case Analog::PointerX:
                s.value = s.raw = delta.x;
                break;
            case Analog::PointerY:
                s.value = s.raw = delta.y;
                break;
            case Analog::Scroll:
                s.value = s.raw = scrollNotches_ * kScrollPerNotch;
                break;
            case Analog::None:
                break;
        }
        bool pointerAxis =
            b.analog == Analog::PointerX || b.analog == Analog::PointerY || b.analog == Analog::Scroll;
        if (!pointerAxis) {
            float keys = (held(b.positive) ? 1.0f : 0.0f) - (held(b.negative) ? 1.0f : 0.0f);
            s.digital = Smooth(s.digital, keys, b.sensitivity, b.gravity, b.snap, dt);
            // The stronger of device and smoothed keys wins instead of their sum, which keeps the
            // value within -1..1.
            s.value = std::fabs(analog) > std::fabs(s.digital) ? analog : s.digital;
            // Opposite keys cancel to 0, and raw then falls back to the analog value.
            s.raw = keys != 0.0f ? keys : analog;
        }
        // Applied last, so the smoothed key part keeps running underneath and the devices' value
        // is ready once the injection is lifted with NaN.
        if (!std::isnan(s.injected)) s.value = s.raw = s.injected;
    }
    float tiltKeys = (KeyHeld("E") ? 1.0f : 0.0f) - (KeyHeld("Q") ? 1.0f : 0.0f);
    tilt_ = Smooth(tilt_, tiltKeys, kTiltRate, kTiltRate, true, dt);
}

void InputState::SetControllerAxis(ControllerAxis axis, float value) {
    // Count would index past the array; a non-finite value leaves the previous one in place.
    if (axis == ControllerAxis::Count || !std::isfinite(value)) return;
    float& held = controller_[static_cast<int>(axis)];
    value = Mathf::Clamp(value, -1.0f, 1.0f);
    // A push from rest is driving input; a resting or drifting stick is not.
    if (std::fabs(value) >= kControllerPushed && std::fabs(held) < kControllerPushed) touchControls_ = false;
    held = value;
}

void InputState::InjectAxis(const std::string& name, float value) {
    if (!IsAxisName(name)) {
        Debug::LogWarning("Input: no axis named '" + name + "'");
        return;
    }
    bool pointerAxis = name.rfind("Mouse ", 0) == 0;
    // Inf would poison every reader; pointer deltas are not limited to one unit.
    if (std::isinf(value)) value = value > 0 ? 1.0f : -1.0f;
    // Persists across frames until NaN is injected, and reaches readers at the next UpdateAxes.
    axes_[name].injected = (pointerAxis || std::isnan(value)) ? value : Mathf::Clamp(value, -1.0f, 1.0f);
    // A driving axis held by a script or the autopilot drives from the devices' side.
    if (!pointerAxis && !std::isnan(value)) touchControls_ = false;
}

void InputState::InjectAcceleration(Vector3 g) {
    // A NaN in any one component ends the injection and returns to the emulated tilt.
    if (std::isnan(g.x) || std::isnan(g.y) || std::isnan(g.z))
        injectedAcceleration_.reset();
    else
        injectedAcceleration_ = g;
}

bool InputState::KeyHeld(const std::string& canonical) const {
    auto it = keys_.find(canonical);
    return it != keys_.end() && it->second.holders != 0;
}
bool InputState::KeyDown(const std::string& canonical) const {
    auto it = keys_.find(canonical);
    return it != keys_.end() && it->second.down;
}
bool InputState::KeyUp(const std::string& canonical) const {
    auto it = keys_.find(canonical);
    return it != keys_.end() && it->second.up;
}
// Held pointers count as well, so a mouse button or a finger on the screen is enough.
bool InputState::AnyKey() const {
    for (const auto& [name, k] : keys_)
        if (k.holders) return true;
    for (const auto& [finger, p] : pointers_)
        if (p.held) return true;
    return false;
}

// Null until the first UpdateAxes or InjectAxis creates the entry, even for a valid axis name, so
// callers must check.
const AxisState* InputState::Axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : &it->second;
}

bool InputState::IsAxisName(const std::string& name) {
    for (const AxisBinding& b : Bindings())
        if (name == b.name) return true;
    return false;
}

// The pointer axes list no keys and so never match. Names are compared exactly, hence the need for
// the canonical form.
bool InputState::IsDrivingKey(const std::string& canonical) {
    for (const AxisBinding& b : Bindings())
        for (const auto* keys : {&b.negative, &b.positive})
            for (const char* k : *keys)
                if (canonical == k) return true;
    return false;
}

bool InputState::PointerHeld(int finger) const {
    auto it = pointers_.find(finger);
    return it != pointers_.end() && it->second.held;
}
bool InputState::PointerBegan(int finger) const {
    auto it = pointers_.find(finger);
    return it != pointers_.end() && it->second.began;
}
// For fingers other than 0 this lasts until the next BeginFrame erases the entry.
bool InputState::PointerEnded(int finger) const {
    auto it = pointers_.find(finger);
    return it != pointers_.end() && it->second.ended;
}
Vector2 InputState::PointerPosition(int finger) const {
    auto it = pointers_.find(finger);
    return it == pointers_.end() ? Vector2() : it->second.position;
}

Vector3 InputState::Acceleration() const {
    if (injectedAcceleration_) return *injectedAcceleration_;
    // A device lying flat reads (0, 0, -1) g; tilting sideways moves gravity into x.
    return Vector3(tilt_, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - tilt_ * tilt_)));
}

}  // namespace engine::detail
