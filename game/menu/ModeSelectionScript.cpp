/*
 * Switches the canvas's render mode as the component is enabled and disabled; an empty canvas
 * reference is skipped.
 */
#include "game/menu/ModeSelectionScript.h"

#include "engine/ui/Canvas.h"

void ModeSelectionScript::OnEnable() {
    if (engine::Canvas* c = _canvas.get()) c->renderMode = engine::RenderMode::ScreenSpaceCamera;
}

void ModeSelectionScript::OnDisable() {
    if (engine::Canvas* c = _canvas.get()) c->renderMode = engine::RenderMode::ScreenSpaceOverlay;
}
