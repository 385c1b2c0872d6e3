#include "game/menu/StoreHandler.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

void StoreHandler::Start() {
    engine::Ref<StoreHandler> self(this);
    if (engine::Button* b = left.get())
        b->onClick.AddListener([self] {
            if (self) self->MoveLeft();
        });
    if (engine::Button* b = right.get())
        b->onClick.AddListener([self] {
            if (self) self->MoveRight();
        });
}

void StoreHandler::MoveRight() {
    engine::Debug::Log("Move Right");
    StartRoutine(SlideRight());
}

void StoreHandler::MoveLeft() {
    engine::Debug::Log("Move Left");
    StartRoutine(SlideLeft());
}

// The counts run to 1500 while the row's travel is 1400: a slide to the right
// ends at -1400 and one to the left at -100, one step short of its start.
engine::Routine StoreHandler::SlideRight() {
    for (int i = 0;; i += kStep) {
        if (i > kTravel) break;
        co_await engine::WaitForSeconds{kStepSeconds};
        Place(i);
    }
    EndAt(true);
}

engine::Routine StoreHandler::SlideLeft() {
    for (int i = kTravel;; i -= kStep) {
        if (i < 0) break;
        co_await engine::WaitForSeconds{kStepSeconds};
        Place(i);
    }
    EndAt(false);
}

void StoreHandler::Place(int i) {
    if (engine::RectTransform* rt = storePannel.get()) rt->anchoredPosition = {static_cast<float>(-i), 0};
}

void StoreHandler::EndAt(bool atRight) {
    if (engine::Button* b = right.get()) b->interactable = !atRight;
    if (engine::Button* b = left.get()) b->interactable = atRight;
}
