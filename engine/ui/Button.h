#pragma once
// A pressable widget: releasing a press over it (or Press(), or
// EventSystem::ClickByName) runs onClick's listeners in the order they were
// added, if the button is interactable and enabled.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Runs the click as a tap would; false when the button is not interactable or not enabled.
    bool Press();

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
