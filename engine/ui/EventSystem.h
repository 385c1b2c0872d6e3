#pragma once
// Routes pointer presses, drags and releases to interface widgets. One per
// engine, added as a service (after the input service, whose pointer state it
// reads through the feed the app connects; see InputPointerBridge.h). Scripts
// and tests call PointerDown/Move/Up directly with pixel positions (origin
// bottom-left). Several pointers are tracked at once; each keeps the widget it
// went down on until it goes up, and a widget hidden or disabled while held
// gets its pointer-up at once. Hits go to the topmost raycast-target graphic
// of the topmost canvas; the press goes to the nearest object above it with an
// enabled handler (every such handler on it), so a non-interactable button
// still blocks what is under it.
#include <functional>
#include <map>
#include <string>

#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class EventSystem : public EngineService {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The live EventSystem (the last created), or null.
    static EventSystem* current();

    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);

    // The object of the topmost raycast-target graphic under the point, or null.
    GameObject* RaycastTopmost(Vector2 position) const;
    // The object a press at the point would go to (see the summary above), or null.
    GameObject* PressTargetAt(Vector2 position) const;
    // Clicks the active, enabled, interactable Button on an object of that name,
    // as a tap would. False when there is none.
    bool ClickByName(const std::string& objectName);

    // The last pressed selectable (button, slider).
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    GameObject* pressedObject(int pointerId) const;
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }
    // True when the point is over a raycast-target widget (game input ignores such touches).
    bool IsPointerOverWidget(Vector2 position) const { return RaycastTopmost(position) != nullptr; }

    // Movement in pixels before a press becomes a drag (scaled from 10 px at 1080p).
    float dragThresholdAt1080 = 10.0f;

    // Called at the start of each frame to feed real pointer state (see InputPointerBridge).
    void SetPointerFeed(std::function<void(EventSystem&)> feed) { feed_ = std::move(feed); }

    // A widget object was hidden or disabled: pointers held on it (or below it) are released.
    void ReleaseObject(GameObject* go);

    void PollInput() override;

private:
    struct Pointer {
        Vector2 position, pressPosition;
        Ref<GameObject> press;  // object of the press handler
        Ref<GameObject> drag;   // object of the drag handler
        bool dragging = false;
        bool clickEligible = true;
    };
    void Release(int pointerId, Pointer& p, bool click);
    PointerEventData MakeData(int id, const Pointer& p, Vector2 delta) const;

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    std::function<void(EventSystem&)> feed_;
    bool releasing_ = false;
};

}  // namespace engine
