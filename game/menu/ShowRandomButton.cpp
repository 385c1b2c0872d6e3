/*
 * Runs an endless routine that moves the visible child on in the fixed order 0, 1, 2, 0. Start
 * brings startValue into that range and shows its child before launching Cycle, which hands each
 * new index to ShowOnly.
 */
#include "game/menu/ShowRandomButton.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"

void ShowRandomButton::Start() {
    if (startValue < 0 || startValue > 2) {
        engine::Debug::Log("ShowRandomButton: start value " + std::to_string(startValue) + " clamped");
        startValue = engine::Mathf::Clamp(startValue, 0, 2);
    }
    if (startValue < transform()->childCount())
        transform()->GetChild(startValue)->gameObject()->SetActive(true);
    StartRoutine(Cycle());
}

void ShowRandomButton::ShowOnly(int index) {
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(false);
    // With only two children, index 2 shows nothing for its 7 seconds.
    if (index < transform()->childCount()) transform()->GetChild(index)->gameObject()->SetActive(true);
}

engine::Routine ShowRandomButton::Cycle() {
    for (;;) {
        co_await engine::WaitForSeconds{7.0f};
        ++startValue;
        if (startValue > 2) startValue = 0;
        ShowOnly(startValue);
    }
}
