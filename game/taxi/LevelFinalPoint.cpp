/*
 * Spawns one random customer at this object's position and rotation, then registers it in the
 * game's waiting list.
 */
#include "game/taxi/LevelFinalPoint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

void LevelFinalPoint::Start() {
    SpawnHandler* spawner = SpawnHandler::instance.get();
    if (!spawner) return;
    // Caps the bound of the random draw: 12 characters give 9, 4 give 4, and an empty list stops
    // here.
    const int count = std::min(9, static_cast<int>(spawner->characters.size()));
    if (count <= 0) return;
    engine::GameObject* who = engine::Instantiate(spawner->CharacterTemplate(engine::Random::Range(0, count)),
                                                  transform()->position(), transform()->rotation());
    if (!who) return;
    CurrentCustomer = who;
    spawner->CustomerFinalPosition = FinalPosition;
    if (GamePlayScript* game = GamePlayScript::_instance.get()) game->customersList.push_back(who);
}
