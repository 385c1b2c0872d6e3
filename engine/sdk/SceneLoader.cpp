/*
 * Loads a registered scene from a coroutine on a lazily created object that outlives scene
 * changes. LoadLevel checks the name, gets the host and starts Load, which shows the presentation,
 * polls the asynchronous load once a frame and then hides the presentation again. The static
 * getters read the host's fields and give idle values while no host exists.
 */
#include "engine/sdk/SceneLoader.h"

#include <chrono>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
Ref<SceneLoader> g_host;
}

SceneLoader* SceneLoader::Host() {
    if (!g_host) {
        GameObject* go = GameObject::Create("SceneLoader");
        SurviveSceneLoads(go);
        auto* loader = go->AddComponent<SceneLoader>();
        GameObject* p = GameObject::Create("LoadingPresentation", go);
        p->SetActive(false);
        loader->presentation = p;
        g_host = loader;
    }
    return g_host.get();
}

void SceneLoader::LoadLevel(const std::string& sceneName) {
    if (!Engine::Current().scenes().IsRegistered(sceneName)) {
        Debug::LogError("SceneLoader: scene '" + sceneName + "' is not known; staying in the current scene");
        return;
    }
    // Fetched after the name check, so an unknown name does not create the host.
    SceneLoader* host = Host();
    host->StartRoutine(host->Load(sceneName));
}

// Takes the name by value because the coroutine runs on after LoadLevel and its reference
// parameter are gone.
Routine SceneLoader::Load(std::string sceneName) {
    loading_ = true;
    progress_ = 0;
    if (presentation) presentation->SetActive(true);
    auto start = std::chrono::steady_clock::now();
    co_await NextFrame{};  // let the presentation show before the work starts
    auto op = Engine::Current().scenes().LoadSceneAsync(sceneName);
    while (!op->isDone()) {
        progress_ = op->progress();
        co_await NextFrame{};
    }
    // Counted from before the first yield, so that frame of waiting is included.
    lastSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    progress_ = 1.0f;
    loading_ = false;
    if (presentation) presentation->SetActive(false);
}

GameObject* SceneLoader::Presentation() { return Host()->presentation.get(); }

float SceneLoader::progress() { return g_host ? g_host->progress_ : 1.0f; }
double SceneLoader::lastLoadSeconds() { return g_host ? g_host->lastSeconds_ : 0.0; }
bool SceneLoader::loading() { return g_host && g_host->loading_; }

}  // namespace engine
