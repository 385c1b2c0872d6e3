#include "game/levels/LevelProperties.h"

#include "engine/core/GameObject.h"
#include "game/levels/GameManagerScript.h"
#include "game/vehicle/VehicleManagerScript.h"

void LevelProperties::OnEnable() {
    // The course has just been created: the level car (and the main camera) go to its start, in play.
    if (VehicleManagerScript* vehicles = VehicleManagerScript::instance.get())
        vehicles->SetParkingLevelPosition(StartPosition.get());
}

void LevelProperties::Start() {
    if (CutScene) {
        CutScene->SetActive(true);
        return;
    }
    EndCutScene();
    if (GameManagerScript* game = GameManagerScript::instance.get())
        engine::SetActiveIfAlive(game->myMainCamera, true);
}

void LevelProperties::EndCutScene() {
    engine::SetActiveIfAlive(CutScene, false);
    // The HUD's controls come back here only once the level is under way: while the
    // intro's count-down runs they stay hidden, and its end shows them.
    if (GameManagerScript* game = GameManagerScript::instance.get())
        if (GameManagerScript::GameStart) engine::SetActiveIfAlive(game->Controls, true);
}
