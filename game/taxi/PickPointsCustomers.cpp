/*
 * Refills the career pick points on enable, after pruning the waiting list. Pruning has to come
 * first, since a stale entry would make the list look occupied and hold back the spawn.
 */
#include "game/taxi/PickPointsCustomers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

void PickPointsCustomers::OnEnable() {
    GamePlayScript* game = GamePlayScript::_instance.get();
    SpawnHandler* spawner = SpawnHandler::instance.get();
    if (!game || !spawner || game->NewcurrentMode != NewGameMode::CareerMode) return;
    // Forget customers who are gone or have become pedestrians.
    std::erase_if(game->customersList, [](const engine::Ref<engine::GameObject>& c) {
        return !c || !c->GetComponent<ClientRequirement>();
    });
    if (game->customersList.empty()) spawner->SpawnCharacter();
}
