#pragma once
// Connects the keyboard (and a controller, whose d-pad and A button arrive as
// the arrow keys and Space) to the FocusNavigator: each frame the arrows move
// the focus, Return, keypad Enter and Space click the focused button, and a
// pointer going down hides the ring. WASD stays with driving. Lives in the
// library engine_ui_input beside the pointer feed; the app connects it.
namespace engine {

class FocusNavigator;

void ConnectInputFocus(FocusNavigator& navigator);

}  // namespace engine
