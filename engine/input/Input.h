#pragma once
// Player input as game code reads it: keys (held, went down/up this frame),
// named axes with smoothing, the pointer/touches (mouse acts as a touch; screen
// pixels, origin bottom-left, y up), the accelerometer (emulated with keys on
// desktop) and game controllers mapped onto the same axes. Edges are valid for
// the whole frame (Update and LateUpdate). Scripted and test input go through the
// Inject* functions, so they exercise the same paths as real devices.
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Keys by name as SDL names them ("W", "Space", "Return", "Left Ctrl", "Up", "C", ...).
using KeyName = std::string;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;       // stable while the finger is down; the mouse is finger 0
    Vector2 position;       // pixels, origin bottom-left
    Vector2 deltaPosition;  // since last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(const KeyName& key);
    static bool GetKeyDown(const KeyName& key);
    static bool GetKeyUp(const KeyName& key);
    static bool anyKey();

    // Smoothed axis in [-1, 1] ("Horizontal", "Vertical", "Fire2", "Fire3", "Jump",
    // "Mouse X", "Mouse Y", "Mouse ScrollWheel"); unknown names read 0.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);

    // Pointer: button 0 is the primary (left mouse or first touch).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Device acceleration in g; on desktop x is emulated with keys (tilt left/right).
    static Vector3 acceleration();

    // Which controls drive the car. A press of an on-screen driving control (a
    // pedal, an arrow, the wheel; by a finger or the mouse) puts the touch
    // controls in use until the next driving input from a device: a key bound to
    // a driving axis going down, a controller stick or trigger pushed, or a
    // script or the autopilot holding a driving axis. The tilt keys (Q/E) stand
    // in for the phone's sensor and keep the touch controls in use.
    static void NoteTouchControlPress();
    static bool touchControlsInUse();

    // --- injection (scripts, tests, the autopilot) ---
    // Injected events are queued and applied at the start of the next frame, by
    // InputService, in the order they were made. Main thread only.
    static void InjectKey(const KeyName& key, bool down);
    // Holds an axis at a raw value until changed (NaN releases it back to the devices).
    static void InjectAxis(const std::string& name, float value);
    // Pointer in screen pixels (origin bottom-left): down, move while down, up.
    static void InjectPointerDown(int fingerId, Vector2 position);
    static void InjectPointerMove(int fingerId, Vector2 position);
    static void InjectPointerUp(int fingerId, Vector2 position);
    // Holds the accelerometer at `g` until changed (a NaN component releases it).
    static void InjectAcceleration(Vector3 g);
    // Forgets every key, pointer, axis and injection (InputService does this when created).
    static void ResetAll();
};

// Virtual touch controls: on-screen pads and buttons publish their values here,
// in a namespace separate from the keyboard axes. A button press reads as
// GetButtonDown for the whole frame after the one it was pressed in.
class VirtualInput {
public:
    static float GetAxis(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static void SetButton(const std::string& name, bool down);
    static void Reset();
};

}  // namespace engine
