/*
 * Funnels pointer clicks and direct calls through Press, which selects the button before it runs
 * the onClick listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
