/*
 * Starts a routine that waits, then applies `SetToState` if `Behaviour` is set.
 */
#include "game/camera/SetBehaviourState.h"

void SetBehaviourState::Start() { StartRoutine(Switch()); }

engine::Routine SetBehaviourState::Switch() {
    co_await engine::WaitForSeconds{initialWait};
    if (Behaviour) Behaviour->SetEnabled(SetToState);
}
