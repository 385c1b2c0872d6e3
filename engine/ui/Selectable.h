#pragma once
// Base of widgets the player presses (Button, Slider). `interactable` off
// greys the widget and ignores presses, while it still blocks pointer hits;
// the component's own enabled flag is separate (disabled: it takes no events
// and is skipped by the event routing). While pressed the target graphic
// darkens by 10%.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to the Graphic on the same object

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressCount_ > 0; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyTint();

private:
    int pressCount_ = 0;  // pointers holding this widget
};

}  // namespace engine
