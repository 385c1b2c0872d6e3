/*
 * Creates the player's taxi, puts it into the city and sets up the customers and destinations of
 * its rides. Awake builds the car hidden and publishes it through the static references; Start
 * then places it, directly for a level with its own start position, otherwise through a routine.
 * SpawnTaxi swaps the car during a run and publishes the new one, so code that reads the statics
 * must not keep old values. SpawnFinalPosition measures the ride from the published taxi and sets
 * TargetTrans, which RideHints reads. The functions at the end move that same taxi to a mission or
 * driving test.
 */
#include "game/taxi/SpawnHandler.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleEngineSound.h"
#include "engine/vehicle/VehicleFollowCamera.h"
#include "engine/vehicle/VehicleVisualEffects.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/menu/VehicleSelection.h"
#include "game/taxi/CustomerDestinationTarget.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/GamePlayScript.h"
#include "game/vehicle/VehicleStandardInput.h"

engine::Ref<SpawnHandler> SpawnHandler::instance;
engine::Ref<engine::GameObject> SpawnHandler::Selected_Taxi;
engine::Ref<engine::VehicleController> SpawnHandler::_carcontroller;
engine::Ref<engine::Rigidbody> SpawnHandler::_rigidbody;
engine::Ref<engine::VehicleEngineSound> SpawnHandler::CurrentVehicleAudio;
engine::Ref<engine::VehicleVisualEffects> SpawnHandler::_vehicleVisualEffect;
engine::Ref<engine::Transform> SpawnHandler::TargetTrans;

namespace {
// Starts before the gameplay controller, which loads the tank into the published controller.
struct Order {
    // Done in the constructor of a global, so the order is registered during static initialization
    // and needs no call from a scene.
    Order() { engine::SetExecutionOrder<SpawnHandler>(-100); }
} g_order;
}  // namespace

namespace {

// The vehicle a stored index puts on the road: vehicle 0 for an index without a
// taxi, and for a vehicle neither owned nor on this run's trial. Every per-vehicle
// key of the run is built from this index, not from the stored one.
int VehicleInForce(const std::vector<engine::TemplateRef>& all, int index) {
    // The range test must come first, since the second half indexes the list. The 0 returned here
    // is not tested itself, so callers still have to handle a missing template.
    if (!engine::InRange(all, index) || !all[static_cast<size_t>(index)]) {
        engine::Debug::Log("Vehicle " + std::to_string(index) + " has no taxi; using vehicle 0");
        return 0;
    }
    if (!VehicleSelection::MayDrive(index)) {
        engine::Debug::Log("Vehicle " + std::to_string(index) +
                           " is neither owned nor on trial; using vehicle 0");
        return 0;
    }
    return index;
}

// Gives null when the list is empty, which is how Awake and SpawnTaxi learn that even vehicle 0
// does not exist.
engine::TemplateRef TaxiTemplate(const std::vector<engine::TemplateRef>& all, int index) {
    return engine::InRange(all, index) ? all[static_cast<size_t>(index)] : nullptr;
}

// Where the route line leads for a destination: its second child, or the destination itself.
engine::Transform* RouteTargetOf(engine::Transform* destination) {
    if (!destination) return nullptr;
    // With two or more children the route leads to the child at index 1; with one child or none it
    // leads to the destination's own position.
    return destination->childCount() > 1 ? destination->GetChild(1) : destination;
}

}  // namespace

// Without a template `taxi` stays null, and Start then does nothing. The car is published while
// still inactive, so other components can already find it and its controller before it has a place
// in the city.
void SpawnHandler::Awake() {
    if (!instance) instance = this;
    Taxi_number = VehicleInForce(all_Taxis, ProfileKeys::CurrentVehicle.Get());
    engine::TemplateRef look = TaxiTemplate(all_Taxis, Taxi_number);
    if (!look) return;
    // Created and kept out of sight until it is placed.
    engine::GameObject* car = engine::Instantiate(look);
    car->SetActive(false);
    taxi = car;
    Selected_Taxi = car;
    Publish(car);
    if (RccCamera && _carcontroller) RccCamera->SetPlayerVehicle(_carcontroller.get());
}

// Replaces all the component references together, so they describe one and the same car. A
// component the car lacks leaves its reference empty, which is why users of _carcontroller test it
// first.
void SpawnHandler::Publish(engine::GameObject* car) {
    _carcontroller = car->GetComponent<engine::VehicleController>();
    _rigidbody = car->GetComponent<engine::Rigidbody>();
    CurrentVehicleAudio = car->GetComponent<engine::VehicleEngineSound>();
    _vehicleVisualEffect = car->GetComponent<engine::VehicleVisualEffects>();
}

// A level without a start position of its own falls through to the city's start points, like the
// other modes.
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
                auto& p =
                    points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
                PlaceAndActivate(p.position, p.rotation);
                // Comes after the placement, and only on this path: a level's own start position
                // and the template's position have no first-ride spot to offer.
                WaitForNewcomer(p);
                co_return;
            }
        }
        co_await engine::NextFrame{};
    }
    // No start points: keep the template's own position.
    engine::Debug::Log("No taxi start point; the taxi starts where its template puts it");
    // The taxi is tested again because many frames may have passed since Start checked it.
    if (taxi) PlaceAndActivate(taxi->transform()->position(), taxi->transform()->rotation());
}

// Brings the hidden car into play. The pose is set while the car is inactive, so it never appears
// at the template's position, and the 0.3 added to the height lets it settle onto the road instead
// of starting inside it.
void SpawnHandler::PlaceAndActivate(const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* car = taxi.get();
    if (!car) return;
    car->transform()->SetPositionAndRotation(position + engine::Vector3{0, 0.3f, 0}, rotation);
    car->SetActive(true);
    Publish(car);
    if (engine::VehicleController* c = _carcontroller.get()) c->SetEnabled(true);
    if (RccCamera && _carcontroller) {
        RccCamera->SetPlayerVehicle(_carcontroller.get());
        // Follows the move, so that the camera starts at the car's new place.
        RccCamera->Snap();
    }
    if (inp) inp->target = _carcontroller;
    engine::TrafficManager::RegisterPlayer(car);
    if (onPlayerChanged) onPlayerChanged(car);
    mapPath = engine::FindObjectOfType<DrawMapPath>();
    GamePlayScript* game = GamePlayScript::_instance.get();
    // Only a level presets a route here; in the other modes the target is left alone until
    // SpawnFinalPosition sets it for a ride.
    if (game && game->NewcurrentMode == NewGameMode::LevelMode && game->CurrentLevelProperties && mapPath)
        if (engine::Transform* start = game->CurrentLevelProperties->StartPointTarget.get())
            mapPath->Target = RouteTargetOf(start);
}

void SpawnHandler::WaitForNewcomer(const StartPoint& start) {
    // A profile that has delivered nobody yet finds its first customer already waving
    // ahead in free mode, instead of having to come across a spot by chance.
    GamePlayScript* game = GamePlayScript::_instance.get();
    FinalPoint* spot = start.firstRideSpot.get();
    if (!spot || !game || game->NewcurrentMode != NewGameMode::FreeMode ||
        ProfileKeys::CustomerDrop.Get() > 0)
        return;
    // A spot that already has a customer keeps it, so no second one is placed on top.
    if (!spot->CurrentCustomer) SpawnSpotCustomer(*spot);
}

engine::GameObject* SpawnHandler::SpawnSpotCustomer(FinalPoint& spot) {
    // Spot customers come from the first nine templates (later ones are for the pick points).
    constexpr int kSpotTemplates = 9;
    // With 20 templates the choice is among the first 9, with 5 among those 5. With none the
    // function returns before drawing from an empty range.
    const int count = std::min(kSpotTemplates, static_cast<int>(characters.size()));
    if (count <= 0) return nullptr;
    engine::Transform* at = spot.transform();
    engine::GameObject* who = engine::Instantiate(CharacterTemplate(engine::Random::Range(0, count)),
                                                  at->position(), at->rotation());
    if (!who) return nullptr;
    spot.CurrentCustomer = who;
    // The customer is recorded twice: the spot needs it to know it is occupied, and customersList
    // is where RideHints searches for the nearest one waiting.
    if (GamePlayScript* game = GamePlayScript::_instance.get()) game->customersList.push_back(who);
    return who;
}

engine::TemplateRef SpawnHandler::CharacterTemplate(int index) const {
    if (characters.empty()) return nullptr;
    // With 12 templates, index 15 or an empty entry 4 both become 0. Entry 0 is returned as it is,
    // so the result can be null if that entry is empty too, and SpawnSpotCustomer and
    // SpawnCharacter check the created object.
    if (!engine::InRange(characters, index) || !characters[static_cast<size_t>(index)]) index = 0;
    return characters[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------
// A new vehicle during a run (the free-vehicle offer)
// ---------------------------------------------------------------------------
void SpawnHandler::SpawnTaxi() {
    GamePlayScript* game = GamePlayScript::_instance.get();
    engine::GameObject* old = Selected_Taxi.get();
    // The outgoing taxi keeps its own fuel and damage under its own index.
    if (game) game->StoreVehicleCondition();
    if (mapPath) engine::Destroy(mapPath);
    const int next = VehicleInForce(all_Taxis, ProfileKeys::CurrentVehicle.Get());
    engine::TemplateRef look = TaxiTemplate(all_Taxis, next);
    if (!look) return;
    engine::GameObject* car = engine::Instantiate(look);
    Taxi_number = next;
    // The new car takes over the old one's pose before the old one is switched off. With no old
    // taxi it stays where its template puts it.
    if (old) {
        car->transform()->SetPositionAndRotation(old->transform()->position(), old->transform()->rotation());
        old->SetActive(false);
    }
    car->SetActive(true);
    taxi = car;
    Selected_Taxi = car;
    if (onPlayerChanged) onPlayerChanged(car);
    // Must precede LoadVehicleCondition below, since the gameplay controller loads the tank into
    // the published controller.
    Publish(car);
    engine::TrafficManager::RegisterPlayer(car);
    // The route line now comes from the new car's own children, inactive ones included, in place
    // of the one destroyed above.
    mapPath = car->GetComponentInChildren<DrawMapPath>(true);
    engine::Debug::Log("Spwan Texi");
    if (RccCamera && _carcontroller) {
        RccCamera->SetPlayerVehicle(_carcontroller.get());
        RccCamera->Snap();
    }
    if (game) {
        // Cleared so that the list holds the incoming car's sources only. Each of them is disabled
        // here as it is added.
        game->allAudioSource.clear();
        for (engine::AudioSource* source : car->GetComponentsInChildren<engine::AudioSource>(true)) {
            source->SetEnabled(false);
            game->allAudioSource.push_back(source);
        }
        // The incoming vehicle brings its own stored condition.
        game->LoadVehicleCondition();
    }
    if (inp) inp->target = _carcontroller;
}

// ---------------------------------------------------------------------------
// The ride of a seated customer
// ---------------------------------------------------------------------------
void SpawnHandler::SpawnFinalPosition() {
    GamePlayScript* game = GamePlayScript::_instance.get();
    if (game) {
        engine::SetActiveIfAlive(game->PickPoints, false);
        engine::SetActiveIfAlive(game->SmilyObj, true);
    }
    engine::Transform* destination = CustomerFinalPosition.get();
    engine::GameObject* car = Selected_Taxi.get();
    // A destination 45 m away is replaced, one at exactly 60 m is kept. The replacement can itself
    // be nearer than that when no spot is far enough.
    if (!destination ||
        (car && engine::Vector3::Distance(destination->position(), car->transform()->position()) < 60.0f))
        destination = FallbackDestination();
    if (!destination) {
        engine::Debug::LogError("The ride has no destination");
        return;
    }
    CustomerFinalPosition = destination;
    engine::GameObject* reach =
        engine::Instantiate(spawnCube, destination->position(), destination->rotation());
    if (reach) reach->SetName("Final Position");
    TargetTrans = destination;
    if (game) game->ResumeTimer();

    // Whole metres, rounded down: 412.9 m gives 412. The remaining distance, the total distance
    // and TotalFair all start from this one number, and without a taxi all three are 0.
    const int d = car ? engine::Mathf::TruncToInt(
                            engine::Vector3::Distance(car->transform()->position(), destination->position()))
                      : 0;
    GamePlayScript::DistanceFromFinalPoint = d;
    GamePlayScript::TotalDistanceFromFinalPoint = d;
    GamePlayScript::TotalFair = d;

    // Only a career ride gets a new random time; the ResumeTimer call above applies to every mode.
    if (game && game->NewcurrentMode == NewGameMode::CareerMode)
        game->StartTimer(static_cast<float>(engine::Random::Range(45, 81)));
    if (game) game->ShowClientPanel();
    // The route line and the marker aim at this point, which may be a child of the destination,
    // while the distances above are measured to the destination itself.
    engine::Transform* route = RouteTargetOf(destination);
    if (mapPath) mapPath->Target = route;
    if (reach)
        if (auto* marker = reach->GetComponentInChildren<CustomerDestinationTarget>(true))
            marker->target = route;
    if (engine::VehicleController* c = _carcontroller.get()) c->SetEnabled(true);
}

engine::Transform* SpawnHandler::FallbackDestination() const {
    // A spot well away from the taxi; any spot when none is far enough.
    std::vector<engine::Transform*> far, any;
    engine::GameObject* car = Selected_Taxi.get();
    for (FinalPoint* spot : engine::FindObjectsOfType<FinalPoint>()) {
        engine::Transform* t = spot->FinalPosition.get();
        if (!t) continue;
        any.push_back(t);
        // With spots at 40, 120 and 200 m only the last counts as far and is chosen; without it
        // the choice is between the other two. Spots with no FinalPosition are left out, and
        // without a taxi every remaining spot counts as far.
        if (!car || engine::Vector3::Distance(t->position(), car->transform()->position()) > 150.0f)
            far.push_back(t);
    }
    const auto& pool = far.empty() ? any : far;
    if (pool.empty()) return nullptr;
    return pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

// Closing the panel also resumes the flow it interrupted, by handing over to MovePlayerToPath.
void SpawnHandler::CrossClickVipCarPanel() {
    GamePlayScript* game = GamePlayScript::_instance.get();
    if (!game) return;
    engine::SetActiveIfAlive(game->VipCarPanel, false);
    game->MovePlayerToPath();
}

// Puts one customer on each child of the first pick-point entry and adds it to customersList.
// Unlike SpawnSpotCustomer it draws from all the templates.
void SpawnHandler::SpawnCharacter() {
    GamePlayScript* game = GamePlayScript::_instance.get();
    if (CharacterPickPoints.empty() || !CharacterPickPoints[0] || characters.empty()) return;
    engine::Transform* root = CharacterPickPoints[0]->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* point = root->GetChild(i);
        customerSpawnPoints = point->gameObject();
        engine::GameObject* who =
            engine::Instantiate(CharacterTemplate(C), point->position(), point->rotation());
        // Drawn after use, so the first customer comes from the C set beforehand and each later
        // one from the previous draw. It stands before the null check so that a template that
        // yields nothing is not simply tried again at the next point.
        C = engine::Random::Range(0, static_cast<int>(characters.size()));
        if (!who) continue;
        who->SetName("Customer");
        if (game) game->customersList.push_back(who);
    }
}

// ---------------------------------------------------------------------------
// Missions and driving tests (offered by scene bindings, if at all)
// ---------------------------------------------------------------------------
namespace {

// Puts the taxi at the first child of the given root, so that child's position and rotation act as
// the start pose. The car is inactive during the move; without a taxi, a root or a child it stays
// where it is.
void MoveTaxiTo(engine::GameObject* root) {
    engine::GameObject* car = SpawnHandler::Selected_Taxi.get();
    if (!car || !root || root->transform()->childCount() == 0) return;
    engine::Transform* first = root->transform()->GetChild(0);
    car->SetActive(false);
    car->transform()->SetPositionAndRotation(first->position(), first->rotation());
    car->SetActive(true);
}

}  // namespace

void SpawnHandler::SpawnMission(int level) {
    GamePlayScript* game = GamePlayScript::_instance.get();
    // Level numbers start at 1 and entry 0 of `missions` is unused, while the time and objective
    // tables start at 0: level 3 uses missions[3] and missionsTime[2]. For level 0 this value
    // wraps to a huge number, but the level < 1 test rejects it before any lookup.
    const size_t entry = static_cast<size_t>(level - 1);
    if (level < 1 || !engine::InRange(missions, level) || entry >= GameConstants::missionsTime.size()) {
        engine::Debug::LogError("No mission " + std::to_string(level));
        return;
    }
    if (game) game->StartTimer(GameConstants::missionsTime[entry]);
    engine::GameObject* root = missions[static_cast<size_t>(level)].get();
    if (!root) return;
    root->SetActive(true);
    MoveTaxiTo(root);
    if (game) game->ShowObjectiveScreen(GameConstants::missionsObjective[entry]);
    // Only direct children are counted; a tagged object nested deeper is not seen.
    for (int i = 0; i < root->transform()->childCount(); ++i) {
        engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
        if (child->CompareTag("Customer")) ++missionCustomers;
        if (child->CompareTag("ReachPoint")) ++missionCubes;
    }
}

// Uses the same numbering as SpawnMission, with level 2 taking drivingTest[2] and
// drivingtestObjective[1], but starts no timer and counts no customers or reach points.
void SpawnHandler::SpawnDrivingTest(int level) {
    GamePlayScript* game = GamePlayScript::_instance.get();
    const size_t entry = static_cast<size_t>(level - 1);
    if (level < 1 || !engine::InRange(drivingTest, level) ||
        entry >= GameConstants::drivingtestObjective.size()) {
        engine::Debug::LogError("No driving test " + std::to_string(level));
        return;
    }
    engine::GameObject* root = drivingTest[static_cast<size_t>(level)].get();
    if (!root) return;
    root->SetActive(true);
    MoveTaxiTo(root);
    if (game) game->ShowObjectiveScreen(GameConstants::drivingtestObjective[entry]);
}
