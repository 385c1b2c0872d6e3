#pragma once
// Connects the input module's pointer state to the EventSystem: each frame,
// touches (and the mouse as pointer 0 when no touch 0 exists) become
// PointerDown / PointerMove / PointerUp calls. Add the input service before
// the EventSystem so the feed reads this frame's state. Lives in the library
// engine_ui_input, so the interface itself does not depend on input.
namespace engine {

class EventSystem;

void ConnectInputPointers(EventSystem& eventSystem);

}  // namespace engine
