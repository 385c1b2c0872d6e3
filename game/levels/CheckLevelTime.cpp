/*
 * Writes the scene loader's last load time, to two decimals, on the given label or on this
 * object's own, and restarts by loading the scene at build index 0.
 */
#include "game/levels/CheckLevelTime.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Text.h"

void CheckLevelTime::Start() {
    if (!label) label = GetComponent<engine::Text>();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", engine::SceneLoader::lastLoadSeconds());
    if (label) label->SetText(std::string("Loading Time : ") + seconds);
}

void CheckLevelTime::LoadAgain() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    scenes.LoadSceneAsync(scenes.NameOfBuildIndex(0));
}
