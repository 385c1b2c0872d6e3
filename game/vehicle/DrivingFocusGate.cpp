#include "game/vehicle/DrivingFocusGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/vehicle/VehicleController.h"
#include "game/levels/GameManagerScript.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/VehicleManagerScript.h"

bool PlayerIsDriving() {
    if (engine::Time::timeScale() == 0.0f) return false;
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();
    // In a stunt or parking level: the level car, from the end of the count-down to the level's end.
    if (!car && GameManagerScript::instance) {
        if (!GameManagerScript::GameStart || GameManagerScript::GameComplete) return false;
        engine::GameObject* levelCar = VehicleManagerScript::SelectedCar.get();
        car = levelCar ? levelCar->GetComponent<engine::VehicleController>() : nullptr;
    }
    return car && car->isActiveAndEnabled();
}

void InstallDrivingFocusGate(engine::FocusNavigator& navigator) {
    navigator.SetGate([] { return !PlayerIsDriving(); });
}
