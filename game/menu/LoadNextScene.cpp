/*
 * Starts a coroutine that adds the gameplay scene a frame after this one starts and polls the load
 * each frame; HideAssets later swaps the loading view for the city.
 */
#include "game/menu/LoadNextScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

void LoadNextScene::Start() { StartRoutine(LoadEnvironment()); }

engine::Routine LoadNextScene::LoadEnvironment() {
    co_await engine::NextFrame{};
    auto& scenes = engine::Engine::Current().scenes();
    // Opened through the gameplay's own path the gameplay is already there: do not add it twice.
    if (scenes.GetSceneByName("_GamePlay")) co_return;
    auto op = scenes.LoadSceneAsync("_GamePlay", engine::LoadSceneMode::Additive);
    op->allowSceneActivation = false;
    for (;;) {
        // Polling continues after activation is allowed, because only isDone ends the routine.
        if (op->isDone()) co_return;
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

void LoadNextScene::HideAssets() {
    if (Cam) Cam->SetActive(false);
    if (CanvasObj) CanvasObj->SetActive(false);
    if (Env) Env->SetActive(true);
}
