// Fuel and damage of the taxi in play: gauges, consumption, station dialogs.
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/CarPoints.h"
#include "game/taxi/ClientPanel.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/CustomerData.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/taxi/LevelFinalPoint.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/PointsController.h"
#include "game/taxi/RagdollScript.h"
#include "game/taxi/SpawnHandler.h"

void GamePlayScript::Update() {}
