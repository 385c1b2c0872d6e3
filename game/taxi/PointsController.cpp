#include "game/taxi/PointsController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

namespace {

// A spot's customer still waits there while it keeps its requirements: a served or
// dismissed one has become a pedestrian and belongs to the street, not the spot.
bool StillWaiting(engine::GameObject* who) { return who && who->GetComponent<ClientRequirement>(); }

}  // namespace

void PointsController::OnEnable() {
    gameObject()->SetTag("PickController");
    gameObject()->SetLayer(kLayer);
}

void PointsController::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("FinalPositionPath")) return;
    auto* spot = other->gameObject()->GetComponent<FinalPoint>();
    SpawnHandler* spawner = SpawnHandler::instance.get();
    GamePlayScript* game = GamePlayScript::_instance.get();
    // Spots fill as the taxi passes in free mode; career customers wait at the pick points
    // and a level brings its own.
    if (!spot || !spawner || (game && game->NewcurrentMode != NewGameMode::FreeMode)) return;
    if (StillWaiting(spot->CurrentCustomer.get())) return;
    spawner->SpawnSpotCustomer(*spot);
}

void PointsController::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("FinalPositionPath")) return;
    auto* spot = other->gameObject()->GetComponent<FinalPoint>();
    if (!spot) return;
    engine::GameObject* who = spot->CurrentCustomer.get();
    if (StillWaiting(who)) {
        if (GamePlayScript* game = GamePlayScript::_instance.get())
            std::erase_if(game->customersList,
                          [who](const engine::Ref<engine::GameObject>& c) { return c.get() == who; });
        engine::Destroy(who);
    }
    spot->CurrentCustomer = nullptr;
}
