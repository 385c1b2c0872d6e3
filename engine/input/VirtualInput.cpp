#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Values published by the on-screen controls. A button's press is remembered by
// frame: it reads as "down" for the whole frame after the one it was pressed in,
// whichever component pressed it and whenever in that frame, so every reader sees
// the edge exactly once.
struct VirtualButton {
    bool held = false;
    unsigned long long pressedFrame = 0;
    bool pressed = false;  // pressedFrame is set
};

struct VirtualState {
    std::unordered_map<std::string, float> axes;
    std::unordered_map<std::string, VirtualButton> buttons;
};

VirtualState& State() {
    static VirtualState s;
    return s;
}

unsigned long long FrameNow() {
    Engine* e = Engine::TryCurrent();
    return e ? e->clock().frameCount : 0;
}

}  // namespace

float VirtualInput::GetAxis(const std::string& name) {
    auto it = State().axes.find(name);
    return it == State().axes.end() ? 0.0f : it->second;
}

void VirtualInput::SetAxis(const std::string& name, float value) {
    if (std::isnan(value)) value = 0.0f;
    State().axes[name] = Mathf::Clamp(value, -1.0f, 1.0f);
}

bool VirtualInput::GetButton(const std::string& name) {
    auto it = State().buttons.find(name);
    return it != State().buttons.end() && it->second.held;
}

bool VirtualInput::GetButtonDown(const std::string& name) {
    auto it = State().buttons.find(name);
    return it != State().buttons.end() && it->second.pressed && it->second.pressedFrame + 1 == FrameNow();
}

void VirtualInput::SetButton(const std::string& name, bool down) {
    VirtualButton& b = State().buttons[name];
    if (down && !b.held) {
        b.pressed = true;
        b.pressedFrame = FrameNow();
    }
    b.held = down;
}

void VirtualInput::Reset() { State() = VirtualState(); }

}  // namespace engine
