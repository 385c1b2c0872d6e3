/*
 * Start schedules one Switch call, which finds its scene by name.
 */
#include "game/menu/SceneSwitch_Vey.h"

#include "engine/core/Engine.h"

void SceneSwitch_Vey::Start() { Invoke(&SceneSwitch_Vey::Switch, static_cast<float>(time)); }
void SceneSwitch_Vey::Switch() { engine::Engine::Current().scenes().LoadScene("MainMenu"); }
