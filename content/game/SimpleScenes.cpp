/*
 * Gives the numbered-levels scene a single empty root object.
 */
#include "content/game/GameScenes.h"
#include "engine/core/GameObject.h"

namespace content {

void BuildNumberedLevels(engine::Scene&) { engine::GameObject::Create("NumberedLevelsRoot"); }

}  // namespace content
