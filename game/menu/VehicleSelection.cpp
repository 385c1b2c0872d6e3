#include "game/menu/VehicleSelection.h"

#include "engine/sdk/SceneLoader.h"
#include "game/data/ProfileKeys.h"

engine::Ref<VehicleSelection> VehicleSelection::instance;
std::string VehicleSelection::CurrentEnvName = "CityDay";
bool VehicleSelection::nightenv = false;

void VehicleSelection::Awake() {
    instance = this;
    CurrentEnvName = "CityDay";
    nightenv = false;
}

void VehicleSelection::SelectEnvironment(int EnvNo) {
    if (EnvNo == 0) {
        CurrentEnvName = "CityDay";
        ProfileKeys::EnvironmentTime.Set("Day");
        nightenv = false;
    } else if (EnvNo == 1) {
        CurrentEnvName = "CityNight";
        ProfileKeys::EnvironmentTime.Set("Night");
        nightenv = true;
    }
}

void VehicleSelection::EnvironmentSelect() { engine::SceneLoader::LoadLevel(CurrentEnvName); }
