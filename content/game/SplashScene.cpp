/*
 * Creates the persistent services first, then a scene switch whose time is set to 2.
 */
#include "content/game/GameScenes.h"
#include "engine/core/GameObject.h"
#include "game/menu/SceneSwitch.h"

namespace content {

void BuildSplash(engine::Scene&) {
    CreatePersistentServices();
    auto* sw = engine::GameObject::Create("SceneSwitch")->AddComponent<SceneSwitch>();
    sw->time = 2;
}

}  // namespace content
