#include "content/game/GamePlayEnvironmentLoader.h"

#include "content/city/CityLayout.h"
#include "content/game/GameScenes.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "game/menu/VehicleSelection.h"

namespace content {

void GamePlayEnvironmentLoader::Start() { StartRoutine(AddCityThenGamePlay()); }

engine::Routine GamePlayEnvironmentLoader::AddCityThenGamePlay() {
    auto& scenes = engine::Engine::Current().scenes();
    // The environment the garage chose; restart reopens the same one.
    const std::string env = VehicleSelection::CurrentEnvName;
    if (!CityLayout::Current()) {
        if (scenes.IsRegistered(env)) {
            co_await scenes.LoadSceneAsync(env, engine::LoadSceneMode::Additive);
        } else {
            engine::Debug::LogError("The environment scene '" + env +
                                    "' is not known; driving without a city");
        }
    }
    BuildGamePlayHere();
    engine::Destroy(gameObject());
}

void GamePlayEnvironmentLoader::BuildGamePlayHere() {
    // Built as a template is, in one construction scope as a scene load has: every
    // object is built and wired before any of them wakes, and they wake in creation
    // order. The gameplay's objects are roots of their own; the template's root holds
    // nothing and goes.
    static const engine::TemplateRef gameplay = engine::MakeTemplate(
        "GamePlayObjects", [](engine::GameObject&) { BuildGamePlayObjects(CityLayout::Current()); });
    engine::Destroy(engine::Instantiate(gameplay));
}

}  // namespace content
