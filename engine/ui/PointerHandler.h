#pragma once
// The pointer callbacks a widget receives from the EventSystem, and what they
// carry. Components implement PointerHandler next to Component (buttons,
// sliders, scroll views, event triggers, and game controls such as the
// steering wheel). Positions are screen pixels, origin bottom-left.
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;      // the finger (the mouse is 0)
    Vector2 position;       // now
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where it went down
    bool dragging = false;
    Ref<GameObject> pointerPress;  // the object that took the press
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Which events the handler takes: the press (down / up / click) and the drag
    // go to the nearest handler above the hit widget that wants them.
    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(PointerEventData& /*e*/) {}
    // Also sent when the pressed widget is hidden or disabled while held.
    virtual void OnPointerUp(PointerEventData& /*e*/) {}
    // Released over the widget it went down on, without a drag taken elsewhere.
    virtual void OnPointerClick(PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(PointerEventData& /*e*/) {}
    virtual void OnDrag(PointerEventData& /*e*/) {}
    virtual void OnEndDrag(PointerEventData& /*e*/) {}
};

}  // namespace engine
