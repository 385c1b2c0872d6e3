#include "game/taxi/SpawnHandler.h"

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

engine::Ref<SpawnHandler> SpawnHandler::instance;
engine::Ref<engine::GameObject> SpawnHandler::Selected_Taxi;
engine::Ref<engine::VehicleController> SpawnHandler::_carcontroller;
engine::Ref<engine::Rigidbody> SpawnHandler::_rigidbody;
