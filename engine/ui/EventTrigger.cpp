/*
 * Releases pointers held on the widget when its trigger is disabled.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ui/EventSystem.h"

namespace engine {

void EventTrigger::OnDisable() {
    if (EventSystem* es = EventSystem::current()) es->ReleaseObject(gameObject());
}

}  // namespace engine
