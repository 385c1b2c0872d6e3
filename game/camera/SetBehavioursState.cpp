/*
 * Starts a routine that waits, then passes `SetToState` to SetBehavioursMethod, which skips empty
 * entries in the list.
 */
#include "game/camera/SetBehavioursState.h"

void SetBehavioursState::Start() { StartRoutine(Switch()); }

engine::Routine SetBehavioursState::Switch() {
    co_await engine::WaitForSeconds{initialWait};
    SetBehavioursMethod(SetToState);
}

void SetBehavioursState::SetBehavioursMethod(bool state) {
    for (const auto& b : Behaviours)
        if (b) b->SetEnabled(state);
}
