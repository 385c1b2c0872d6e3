/*
 * Moves to a target scene by way of a loading scene while a coroutine tracks progress. The
 * coroutine runs on a host object that survives scene loads, since the scene that asked for the
 * change goes away. The static getters read the host's fields.
 */
#include "engine/sdk/LoadingScreen.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
Ref<LoadingScreen> g_host;
}

LoadingScreen* LoadingScreen::Host() {
    if (!g_host) {
        GameObject* go = GameObject::Create("LoadingScreen");
        SurviveSceneLoads(go);
        g_host = go->AddComponent<LoadingScreen>();
    }
    return g_host.get();
}

void LoadingScreen::LoadScene(const std::string& target, const std::string& loadingScene) {
    auto& scenes = Engine::Current().scenes();
    // Checked first, so a wrong name never strands the player in the loading scene.
    if (!scenes.IsRegistered(target)) {
        Debug::LogError("LoadingScreen: scene '" + target + "' is not known; staying in the current scene");
        return;
    }
    if (scenes.IsRegistered(loadingScene)) scenes.LoadScene(loadingScene);
    LoadingScreen* host = Host();
    host->StartRoutine(host->Load(target));
}

// The target is taken by value because the coroutine outlives the caller's string.
Routine LoadingScreen::Load(std::string target) {
    loading_ = true;
    progress_ = 0;
    co_await NextFrame{};  // the loading scene opens at this frame's load step
    co_await NextFrame{};
    auto op = Engine::Current().scenes().LoadSceneAsync(target);
    while (!op->isDone()) {
        progress_ = op->progress();
        co_await NextFrame{};
    }
    progress_ = 1.0f;
    loading_ = false;
}

// Without a host nothing has been loaded this way, so progress reads as complete.
float LoadingScreen::progress() { return g_host ? g_host->progress_ : 1.0f; }
bool LoadingScreen::loading() { return g_host && g_host->loading_; }

}  // namespace engine
