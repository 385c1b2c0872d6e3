/*
 * Installs a key feed on the navigator that turns pointer presses, arrow keys and confirm keys
 * into HideRing, Navigate and Submit calls, in that order.
 */
#include "engine/ui/InputFocusBridge.h"

#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

void ConnectInputFocus(FocusNavigator& navigator) {
    navigator.SetKeyFeed([](FocusNavigator& nav) {
        bool pointerDown = Input::GetMouseButtonDown(0);
        for (const Touch& t : Input::touches()) pointerDown = pointerDown || t.phase == TouchPhase::Began;
        // Runs before the active check, so a press reaches HideRing even when the navigator is
        // inactive.
        if (pointerDown) nav.HideRing();
        if (!nav.active()) return;
        static const struct {
            const char* key;
            FocusMove move;
        } kMoves[] = {{"Up", FocusMove::Up},
                      {"Down", FocusMove::Down},
                      {"Left", FocusMove::Left},
                      {"Right", FocusMove::Right}};
        for (const auto& m : kMoves)
            if (Input::GetKeyDown(m.key)) nav.Navigate(m.move);
        // One Submit at most per call, even with several confirm keys down, and after the moves,
        // so it acts on the newly focused widget.
        if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter") || Input::GetKeyDown("Space"))
            nav.Submit();
    });
}

}  // namespace engine
