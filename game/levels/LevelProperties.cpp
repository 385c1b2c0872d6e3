#include "game/levels/LevelProperties.h"

#include "engine/core/GameObject.h"

void LevelProperties::OnEnable() {}

void LevelProperties::Start() {
    if (CutScene) {
        CutScene->SetActive(true);
        return;
    }
    EndCutScene();
}

void LevelProperties::EndCutScene() { engine::SetActiveIfAlive(CutScene, false); }
