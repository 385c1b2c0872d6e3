#include "game/vehicle/DrivingFocusGate.h"

#include "engine/core/Time.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/vehicle/VehicleController.h"
#include "game/taxi/SpawnHandler.h"

bool PlayerIsDriving() {
    if (engine::Time::timeScale() == 0.0f) return false;
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();
    return car && car->isActiveAndEnabled();
}

void InstallDrivingFocusGate(engine::FocusNavigator& navigator) {
    navigator.SetGate([] { return !PlayerIsDriving(); });
}
