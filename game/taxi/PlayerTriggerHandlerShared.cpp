// The trigger handler's members that customers reach without a taxi at hand.
#include "engine/core/GameObject.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

bool PlayerTriggerHandler::pickCustomer = false;

void PlayerTriggerHandler::HideNavPlane() {
    engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
    if (!taxi) return;
    if (auto* handler = taxi->GetComponent<PlayerTriggerHandler>())
        if (handler->navPlane) handler->navPlane->SetActive(false);
}
