/*
 * Compares the pointers held after the previous frame with this frame's touches and mouse, and
 * sends the EventSystem the difference. Each run builds a new map of held pointers, which replaces
 * the old one at the end.
 */
#include "engine/ui/InputPointerBridge.h"

#include <map>
#include <memory>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void ConnectInputPointers(EventSystem& es) {
    // Shared ownership lets the map outlive this function and remain a single map if the lambda is
    // copied.
    auto held = std::make_shared<std::map<int, Vector2>>();  // pointers down after the last frame
    es.SetPointerFeed([held](EventSystem& sys) {
        std::map<int, Vector2> now;
        bool touchZero = false;
        for (const Touch& t : Input::touches()) {
            if (t.fingerId == 0) touchZero = true;
            const bool wasDown = held->count(t.fingerId) != 0;
            switch (t.phase) {
                case TouchPhase::Began:
                    sys.PointerDown(t.fingerId, t.position);
                    now[t.fingerId] = t.position;
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    // A touch first seen in mid-gesture is still given a down before its moves.
                    if (!wasDown)
                        sys.PointerDown(t.fingerId, t.position);
                    else if (t.position != (*held)[t.fingerId])
                        sys.PointerMove(t.fingerId, t.position);
                    // Recorded even when the position is unchanged and no call was made, otherwise
                    // the closing loop would release a finger that is resting.
                    now[t.fingerId] = t.position;
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    if (wasDown) sys.PointerUp(t.fingerId, t.position);
                    break;
            }
        }
        // The release frame must enter too, since the button no longer reads as held then and the
        // up is sent from here.
        if (!touchZero && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
            Vector2 p = Input::mousePosition();
            const bool wasDown = held->count(0) != 0;
            if (Input::GetMouseButton(0)) {
                if (!wasDown)
                    sys.PointerDown(0, p);
                else if (p != (*held)[0])
                    sys.PointerMove(0, p);
                now[0] = p;
            } else if (wasDown) {
                sys.PointerUp(0, p);
            }
        }
        // Pointers that vanished without an end phase still go up.
        for (const auto& [id, pos] : *held)
            if (!now.count(id) && sys.IsPointerDown(id)) sys.PointerUp(id, pos);
        *held = std::move(now);
    });
}

}  // namespace engine
