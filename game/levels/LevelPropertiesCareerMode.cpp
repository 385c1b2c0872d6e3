/*
 * Start swaps the taxi HUD's canvas for the cut-scene, and EndCutScene swaps them back.
 */
#include "game/levels/LevelPropertiesCareerMode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/taxi/GamePlayScript.h"

namespace {
engine::Canvas* TaxiHud() {
    // Null without a gameplay instance or a canvas; both callers then skip the HUD step and still
    // handle the cut-scene.
    GamePlayScript* game = GamePlayScript::_instance.get();
    return game ? game->_canvas.get() : nullptr;
}
}  // namespace

void LevelPropertiesCareerMode::Start() {
    if (!CutScene) {
        EndCutScene();
        return;
    }
    if (engine::Canvas* hud = TaxiHud()) hud->SetEnabled(false);
    CutScene->SetActive(true);
}

void LevelPropertiesCareerMode::EndCutScene() {
    if (engine::Canvas* hud = TaxiHud()) hud->SetEnabled(true);
    engine::SetActiveIfAlive(CutScene, false);
}
