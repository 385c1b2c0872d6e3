#pragma once
// The process-wide state behind the static Input functions: keys, pointers,
// named axes and the accelerometer. InputService drives it once per frame
// (BeginFrame, ApplyQueued, UpdateAxes); the Inject* functions and the SDL pump
// only queue events, so every source goes through the same path. Main thread only.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"

namespace engine::detail {

// Who holds a key. A key is down while any source holds it, so a scripted W and
// a keyboard W do not release each other.
enum KeySource : uint8_t { kKeyboardSource = 1, kControllerSource = 2, kInjectedSource = 4 };

// Controller values, already past the dead zone: sticks -1..1 with y up, triggers 0..1.
enum class ControllerAxis { LeftX, LeftY, TriggerLeft, TriggerRight, Count };

struct InputEvent {
    enum class Kind : uint8_t { Key, PointerDown, PointerMove, PointerUp, Scroll };
    Kind kind = Kind::Key;
    uint8_t source = kInjectedSource;
    bool down = false;  // Key
    int finger = 0;     // Pointer*
    Vector2 position;   // Pointer*: pixels, origin bottom-left
    float notches = 0;  // Scroll: positive away from the player
    std::string key;    // Key: canonical name
};

struct AxisState {
    float value = 0;    // what GetAxis returns
    float raw = 0;      // what GetAxisRaw returns
    float prevRaw = 0;  // raw of the previous frame (button-down edges)
    float digital = 0;  // the smoothed key part
    float injected = std::numeric_limits<float>::quiet_NaN();  // held by a script or test; NaN = free
};

class InputState {
public:
    // Pixels of pointer motion per unit of "Mouse X"/"Mouse Y".
    static constexpr float kPixelsPerMouseUnit = 10.0f;
    // "Mouse ScrollWheel" per wheel notch.
    static constexpr float kScrollPerNotch = 0.1f;
    // Events beyond this many waiting for a frame are dropped (nothing polls).
    static constexpr size_t kMaxQueued = 10000;
    // A controller stick or trigger counts as pushed (device driving input) past this.
    static constexpr float kControllerPushed = 0.25f;

    static InputState& Get();
    void Reset();

    void Queue(InputEvent e);
    // Releases every key `source` holds, and with `pointers` ends every pointer that
    // is down (focus lost, a controller unplugged).
    void QueueRelease(uint8_t source, bool pointers);

    // Start of a frame: last frame's edges become held states, ended touches go.
    void BeginFrame();
    // Applies queued events in order. An event that would undo an edge made this
    // frame (a key released in the frame it went down, a tap shorter than a frame)
    // waits for the next frame, with every later event of the same key or finger,
    // so each edge is seen for one whole frame.
    void ApplyQueued();
    // Smooths the named axes over `dt` unscaled seconds and computes the pointer axes.
    void UpdateAxes(float dt);

    void SetControllerAxis(ControllerAxis axis, float value);
    void InjectAxis(const std::string& name, float value);
    void InjectAcceleration(Vector3 g);

    // The touch controls drive from a press of one until the next device driving input.
    void NoteTouchControlPress() { touchControls_ = true; }
    bool touchControlsInUse() const { return touchControls_; }

    bool KeyHeld(const std::string& canonical) const;
    bool KeyDown(const std::string& canonical) const;
    bool KeyUp(const std::string& canonical) const;
    bool AnyKey() const;
    const AxisState* Axis(const std::string& name) const;
    static bool IsAxisName(const std::string& name);
    // A key bound to one of the driving axes (not the pointer axes).
    static bool IsDrivingKey(const std::string& canonical);

    bool PointerHeld(int finger) const;
    bool PointerBegan(int finger) const;
    bool PointerEnded(int finger) const;
    Vector2 PointerPosition(int finger) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    Vector3 Acceleration() const;

private:
    struct KeyState {
        uint8_t holders = 0;  // KeySource bits
        bool down = false, up = false;
        bool changed = false;  // held state flipped this frame
    };
    struct Pointer {
        bool held = false, began = false, ended = false;
        bool changed = false;             // began or ended this frame
        Vector2 position, framePosition;  // now, and at the start of the frame
        unsigned long long order = 0;     // touches are listed in the order they went down
    };

    bool ApplyKey(const InputEvent& e);      // false: must wait for the next frame
    bool ApplyPointer(const InputEvent& e);  // false: must wait for the next frame
    void BuildTouches();
    Vector2 PrimaryDelta() const;

    std::unordered_map<std::string, KeyState> keys_;
    std::map<int, Pointer> pointers_;
    std::vector<InputEvent> queue_;
    std::unordered_map<std::string, AxisState> axes_;
    std::vector<Touch> touches_;
    float controller_[static_cast<int>(ControllerAxis::Count)] = {};
    float scrollNotches_ = 0;  // this frame
    float tilt_ = 0;           // emulated accelerometer x, smoothed like an axis
    std::optional<Vector3> injectedAcceleration_;
    unsigned long long nextOrder_ = 1;
    bool overflowWarned_ = false;
    bool touchControls_ = false;  // an on-screen control was pressed after the last device driving input
};

}  // namespace engine::detail
