/*
 * Start schedules a single delayed Switch, so the splash stays up until the delay has passed.
 */
#include "game/menu/SceneSwitch.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

void SceneSwitch::Start() {
    Invoke(&SceneSwitch::Switch, static_cast<float>(time));
    engine::Application::SetTargetFrameRate(60);
}

void SceneSwitch::Switch() { engine::Engine::Current().scenes().LoadSceneAsync(1); }
