#include "game/taxi/SpawnHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleEngineSound.h"
#include "engine/vehicle/VehicleFollowCamera.h"
#include "engine/vehicle/VehicleVisualEffects.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/taxi/GamePlayScript.h"
#include "game/vehicle/VehicleStandardInput.h"
#include "engine/io/Prefs.h"

engine::Ref<SpawnHandler> SpawnHandler::instance;
engine::Ref<engine::GameObject> SpawnHandler::Selected_Taxi;
engine::Ref<engine::VehicleController> SpawnHandler::_carcontroller;
engine::Ref<engine::Rigidbody> SpawnHandler::_rigidbody;
engine::Ref<engine::VehicleEngineSound> SpawnHandler::CurrentVehicleAudio;
engine::Ref<engine::VehicleVisualEffects> SpawnHandler::_vehicleVisualEffect;

namespace {
// Starts before the gameplay controller, which loads the tank into the published controller.
struct Order {
    Order() { engine::SetExecutionOrder<SpawnHandler>(-100); }
} g_order;
}  // namespace

void SpawnHandler::Awake() {
    if (!instance) instance = this;
    Taxi_number = engine::Prefs::GetInt("CurrentVehicle");
    int index = Taxi_number;
    if (!engine::InRange(all_Taxis, index)) {
        engine::Debug::Log("Vehicle " + std::to_string(index) + " has no taxi; using vehicle 0");
        index = 0;
    }
    if (all_Taxis.empty() || !all_Taxis[static_cast<size_t>(index)]) return;
    // Created and kept out of sight until it is placed.
    engine::GameObject* car = engine::Instantiate(all_Taxis[static_cast<size_t>(index)]);
    car->SetActive(false);
    taxi = car;
    Selected_Taxi = car;
    Publish(car);
    if (RccCamera && _carcontroller) RccCamera->SetPlayerVehicle(_carcontroller.get());
}

void SpawnHandler::Publish(engine::GameObject* car) {
    _carcontroller = car->GetComponent<engine::VehicleController>();
    _rigidbody = car->GetComponent<engine::Rigidbody>();
    CurrentVehicleAudio = car->GetComponent<engine::VehicleEngineSound>();
    _vehicleVisualEffect = car->GetComponent<engine::VehicleVisualEffects>();
}

void SpawnHandler::Start() {
    if (!taxi) return;
    GamePlayScript* game = GamePlayScript::_instance.get();
    if (game && game->NewcurrentMode == NewGameMode::LevelMode && game->CurrentLevelProperties &&
        game->CurrentLevelProperties->StartPosition) {
        engine::Transform* start = game->CurrentLevelProperties->StartPosition.get();
        PlaceAndActivate(start->position(), start->rotation());
        return;
    }
    StartRoutine(PlaceWhenTheCityIsUp());
}

engine::Routine SpawnHandler::PlaceWhenTheCityIsUp() {
    // The city reveals itself in the gameplay's first frames; its start points come with it.
    for (int frames = 0; frames < 600; ++frames) {
        if (startPoints) {
            auto points = startPoints();
            if (!points.empty()) {
                auto& p = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
                PlaceAndActivate(p.first, p.second);
                co_return;
            }
        }
        co_await engine::NextFrame{};
    }
    // No start points: keep the template's own position.
    engine::Debug::Log("No taxi start point; the taxi starts where its template puts it");
    if (taxi) PlaceAndActivate(taxi->transform()->position(), taxi->transform()->rotation());
}

void SpawnHandler::PlaceAndActivate(const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* car = taxi.get();
    if (!car) return;
    car->transform()->SetPositionAndRotation(position + engine::Vector3{0, 0.3f, 0}, rotation);
    car->SetActive(true);
    Publish(car);
    if (engine::VehicleController* c = _carcontroller.get()) c->SetEnabled(true);
    if (RccCamera && _carcontroller) {
        RccCamera->SetPlayerVehicle(_carcontroller.get());
        RccCamera->Snap();
    }
    if (inp) inp->target = _carcontroller;
    if (engine::TrafficManager* traffic = engine::TrafficManager::Instance().get()) traffic->SetPlayer(car);
    if (onPlayerChanged) onPlayerChanged(car);
}
