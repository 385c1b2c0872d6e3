#pragma once
// Moves a keyboard/gamepad focus between the interface's widgets, so every
// screen can be used without a pointer. One per engine, added as a service
// after the EventSystem (whose hit test decides what is reachable); the app
// feeds it keys through ConnectInputFocus (InputFocusBridge.h), tests call
// Navigate/Submit directly. Only a Button or Slider that is active,
// interactable, on screen and hit by a tap at its centre can take the focus,
// so widgets under a modal dialog are skipped. The focus ring is drawn over
// every canvas, and only after the first navigation key since the last
// pointer press: mouse and touch players never see it. A gate set by the game
// turns navigation off while the player drives (the arrows steer then).
#include <functional>

#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/OverlaySource.h"

namespace engine {

class Selectable;

enum class FocusMove { Up, Down, Left, Right };

class FocusNavigator : public EngineService, public OverlaySource {
public:
    FocusNavigator();
    ~FocusNavigator() override;
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // The live navigator (the last created), or null.
    static FocusNavigator* current();

    // False while navigation must leave the keys alone; unset: always on.
    void SetGate(std::function<bool()> gate) { gate_ = std::move(gate); }
    bool active() const { return !gate_ || gate_(); }

    // A navigation key. The first one (or one after the focused widget went
    // away) shows the ring on a widget without moving: the last pressed one if
    // still reachable, else the one nearest the screen centre. Afterwards it
    // moves to the nearest reachable widget that way, or steps a focused
    // slider along its own axis. False when nothing took it.
    bool Navigate(FocusMove move);
    // The confirm key: clicks the focused button as a tap would. False when
    // the ring is not shown or the focus is not a reachable button.
    bool Submit();
    // A pointer went down: the ring hides until the next navigation key.
    void HideRing() { ringShown_ = false; }

    // The focused widget while the ring shows and it is reachable, else null.
    GameObject* focused() const;
    bool ringVisible() const { return focused() != nullptr; }

    // Called each frame after LateUpdate to feed key state (see InputFocusBridge):
    // by then the frame's pages have shown or hidden and the canvases are laid out.
    void SetKeyFeed(std::function<void(FocusNavigator&)> feed) { feed_ = std::move(feed); }

    void AfterLateUpdate() override;
    void SceneChanged() override;

    // OverlaySource: the ring, above every canvas.
    int overlaySortOrder() const override;
    Camera* overlayCamera() const override { return nullptr; }
    void BuildOverlay(OverlayGeometry& out, int pixelWidth, int pixelHeight) override;

private:
    bool Reachable(Selectable* s) const;
    Selectable* StartWidget() const;
    Selectable* Neighbour(Selectable* from, FocusMove move) const;
    bool StepSlider(Selectable* s, FocusMove move);

    Ref<GameObject> focus_;
    bool ringShown_ = false;
    std::function<bool()> gate_;
    std::function<void(FocusNavigator&)> feed_;
};

}  // namespace engine
