/*
 * Turns pointer positions into widget callbacks. A press raycasts the canvases and stores the
 * press and drag objects it finds in a Pointer entry under its id; later moves and the release go
 * to those stored objects, wherever the pointer is by then. A normal up, a widget hidden while
 * held and the sweep in PollInput all end in Release, which erases the entry before calling any
 * handler. Handlers may call back in and change pointers_, so entries are looked up again by id
 * after callbacks.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/FramePhases.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

EventSystem* g_current = nullptr;

enum class Want { Press, Drag };

// The handler on this very object, optionally ignoring whether it is enabled.
PointerHandler* HandlerOn(GameObject* go, Want want, bool mustBeEnabled) {
    if (!go) return nullptr;
    for (const auto& comp : go->components()) {
        auto* h = dynamic_cast<PointerHandler*>(comp.get());
        // A component marked for destruction is still in the list until the deferred destroy runs,
        // so it is skipped here.
        if (!h || comp->destroyPending()) continue;
        if (mustBeEnabled && !comp->isActiveAndEnabled()) continue;
        if (want == Want::Press ? h->HandlesPress() : h->HandlesDrag()) return h;
    }
    return nullptr;
}

// Every handler on `go` that wants the event, in component order: a press, its
// release and its click reach each of them (a held pedal's trigger beside its
// button), a drag only the first. Destroys are deferred, so the list outlives
// callbacks that hide or destroy widgets.
std::vector<PointerHandler*> HandlersOn(GameObject* go, Want want, bool mustBeEnabled) {
    std::vector<PointerHandler*> out;
    if (!go) return out;
    for (const auto& comp : go->components()) {
        auto* h = dynamic_cast<PointerHandler*>(comp.get());
        if (!h || comp->destroyPending()) continue;
        if (mustBeEnabled && !comp->isActiveAndEnabled()) continue;
        if (want == Want::Press ? h->HandlesPress() : h->HandlesDrag()) out.push_back(h);
    }
    return out;
}

// The nearest object at or above `go` with an enabled handler that wants the event.
GameObject* HandlerAbove(GameObject* go, Want want) {
    // A disabled handler is passed over and the search goes on through its parents.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HandlerOn(t->gameObject(), want, true)) return t->gameObject();
    return nullptr;
}

bool IsUnder(GameObject* child, GameObject* ancestor) {
    return child && ancestor && child->transform()->IsChildOf(ancestor->transform());
}

}  // namespace

EventSystem::EventSystem() { g_current = this; }

EventSystem::~EventSystem() {
    // A newer instance may have taken over g_current, and destroying the older one must not clear
    // it.
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() { return g_current; }

GameObject* EventSystem::RaycastTopmost(Vector2 position) const {
    // HitOrder is topmost first, so the first hit settles it and lower canvases are not asked.
    for (Canvas* c : Canvas::HitOrder())
        if (Graphic* g = c->Raycast(position)) return g->gameObject();
    return nullptr;
}

// The raycast picks one graphic before the climb starts, so a graphic with no press handler at or
// above it gives null and still blocks what lies behind.
GameObject* EventSystem::PressTargetAt(Vector2 position) const {
    return HandlerAbove(RaycastTopmost(position), Want::Press);
}

// Null both for an unknown pointer and for a press that found no handler; IsPointerDown tells the
// two apart.
GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

PointerEventData EventSystem::MakeData(int id, const Pointer& p, Vector2 delta) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.pointerPress = p.press;
    return e;
}

void EventSystem::PointerDown(int id, Vector2 position) {
    if (pointers_.count(id)) PointerUp(id, position);  // the previous up was lost
    Pointer p;
    p.position = p.pressPosition = position;
    GameObject* hit = RaycastTopmost(position);
    // Press and drag are resolved separately: a button inside a scroll view can take the press
    // while the view takes the drag.
    p.press = HandlerAbove(hit, Want::Press);
    p.drag = HandlerAbove(hit, Want::Drag);
    // Stored before the callbacks run, so a handler that hides its own widget lets ReleaseObject
    // find this pointer.
    pointers_[id] = p;
    PointerEventData e = MakeData(id, p, {});
    for (PointerHandler* h : HandlersOn(p.press.get(), Want::Press, true)) h->OnPointerDown(e);
}

void EventSystem::PointerMove(int id, Vector2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    Vector2 delta = position - p.position;
    p.position = position;
    if (!p.dragging && p.drag) {
        // Scales with screen height: the default 10 becomes about 6.7 pixels on a screen 720 high.
        float threshold = dragThresholdAt1080 * static_cast<float>(Screen::height()) / 1080.0f;
        if ((position - p.pressPosition).magnitude() >= threshold) {
            p.dragging = true;
            if (p.drag != p.press) p.clickEligible = false;  // a scroll view took the gesture
            if (PointerHandler* h = HandlerOn(p.drag.get(), Want::Drag, true)) {
                PointerEventData e = MakeData(id, p, delta);
                h->OnBeginDrag(e);
            }
        }
    }
    it = pointers_.find(id);  // a handler may have hidden its widget and released the pointer
    if (it == pointers_.end() || !it->second.dragging) return;
    // The move that crosses the threshold sends OnBeginDrag and then OnDrag with the same delta,
    // which is the last step and not the distance from the press.
    if (PointerHandler* h = HandlerOn(it->second.drag.get(), Want::Drag, true)) {
        PointerEventData e = MakeData(id, it->second, delta);
        h->OnDrag(e);
    }
}

void EventSystem::PointerUp(int id, Vector2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // The last stretch is played as a move first, so a release far from the last known position
    // can still start a drag and cancel the click.
    if (position != it->second.position) PointerMove(id, position);
    it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // A copy, because Release erases the map entry and goes on reading the pointer.
    Pointer p = it->second;
    Release(id, p, true);
}

void EventSystem::Release(int id, Pointer& p, bool click) {
    pointers_.erase(id);  // first, so callbacks that hide widgets find nothing to release twice
    PointerEventData e = MakeData(id, p, {});
    // Disabled handlers are included, so a widget switched off while held still gets its up.
    for (PointerHandler* h : HandlersOn(p.press.get(), Want::Press, false)) h->OnPointerUp(e);
    // Tested after OnPointerUp, which may have hidden the widget.
    if (click && p.clickEligible && p.press && p.press->activeInHierarchy()) {
        GameObject* under = HandlerAbove(RaycastTopmost(p.position), Want::Press);
        if (under == p.press.get())
            for (PointerHandler* h : HandlersOn(p.press.get(), Want::Press, true)) h->OnPointerClick(e);
    }
    if (p.dragging)
        if (PointerHandler* h = HandlerOn(p.drag.get(), Want::Drag, false)) h->OnEndDrag(e);
}

void EventSystem::ReleaseObject(GameObject* go) {
    if (!go || pointers_.empty()) return;
    // Ids are collected first because Release erases from pointers_, and its callbacks may release
    // others on the list; each id is therefore looked up again.
    std::vector<int> ids;
    for (const auto& [id, p] : pointers_)
        if (IsUnder(p.press.get(), go) || IsUnder(p.drag.get(), go)) ids.push_back(id);
    for (int id : ids) {
        auto it = pointers_.find(id);
        if (it == pointers_.end()) continue;
        Pointer p = it->second;
        Release(id, p, false);
    }
}

void EventSystem::PollInput() {
    FramePhases::Scope phase(Phase::Interface);
    if (feed_) feed_(*this);
    // Widgets without an OnDisable hook of ours (game handlers) are released here.
    std::vector<int> stale;
    for (const auto& [id, p] : pointers_) {
        // An empty Ref must not be asked for its active state: drag is null when no drag handler
        // was found.
        auto gone = [](const Ref<GameObject>& r) { return r.destroyed() || (r && !r->activeInHierarchy()); };
        if (gone(p.press) || gone(p.drag)) stale.push_back(id);
    }
    for (int id : stale) {
        auto it = pointers_.find(id);
        if (it == pointers_.end()) continue;
        Pointer p = it->second;
        Release(id, p, false);
    }
}

bool EventSystem::ClickByName(const std::string& objectName) {
    if (!Engine::TryCurrent()) return false;
    // Names may repeat; the first interactable match is pressed and its result returned.
    for (Button* b : FindObjectsOfType<Button>())
        if (b->gameObject()->name() == objectName && b->IsInteractable()) return b->Press();
    Debug::Log("UI: no active interactable button named '" + objectName + "' to click");
    return false;
}

}  // namespace engine
