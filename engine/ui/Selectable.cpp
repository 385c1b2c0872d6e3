/*
 * Tracks how many pointers press a widget and shows that, along with its interactable flag, as a
 * tint on the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // A count rather than a flag, so the widget stays pressed until the last of several fingers
    // lifts.
    ++pressCount_;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // An up can arrive for a press that was refused or already cleared, so the count must not drop
    // below zero.
    if (pressCount_ > 0) --pressCount_;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // The disabled look takes precedence over the pressed one.
    if (!interactable)
        g->SetStateTint(Color(0.78f, 0.78f, 0.78f, 0.6f));
    else if (pressCount_ > 0)
        g->SetStateTint(Color::white().Darker(0.1f));
    else
        g->SetStateTint(Color::white());
}

void Selectable::LateUpdate() {
    // Checked each frame because interactable can change during a press.
    if (!interactable) pressCount_ = 0;
    ApplyTint();
}

void Selectable::OnDisable() {
    if (EventSystem* es = EventSystem::current()) es->ReleaseObject(gameObject());
    pressCount_ = 0;
    ApplyTint();
}

}  // namespace engine
