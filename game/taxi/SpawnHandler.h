#pragma once
// The taxi spawner of "_GamePlay": creates the chosen taxi, places it at a
// start point once the city is up, and publishes it and its main components
// for every other component of the taxi gameplay. Runs its Start before the
// gameplay controller's.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

namespace engine {
class VehicleController;
class VehicleEngineSound;
class VehicleFollowCamera;
class VehicleVisualEffects;
class Rigidbody;
}  // namespace engine
class VehicleStandardInput;
class DrawMapPath;
class FinalPoint;

class SpawnHandler : public engine::Component {
public:
    static engine::Ref<SpawnHandler> instance;
    static engine::Ref<engine::GameObject> Selected_Taxi;          // the taxi now in play
    static engine::Ref<engine::VehicleController> _carcontroller;  // its vehicle controller
    static engine::Ref<engine::Rigidbody> _rigidbody;              // its body
    static engine::Ref<engine::VehicleEngineSound> CurrentVehicleAudio;
    static engine::Ref<engine::VehicleVisualEffects> _vehicleVisualEffect;
    static engine::Ref<engine::Transform> TargetTrans;  // destination of the ride under way

    int Taxi_number = 0;  // template index of the taxi in play
    std::vector<engine::TemplateRef> all_Taxis;
    engine::Ref<engine::GameObject> taxi;
    engine::Ref<engine::VehicleFollowCamera> RccCamera;
    engine::Ref<VehicleStandardInput> inp;
    std::vector<engine::TemplateRef> characters;                       // customer templates
    std::vector<engine::Ref<engine::GameObject>> CharacterPickPoints;  // children of entry 0 are pick points
    engine::Ref<engine::GameObject> customerSpawnPoints;               // the last pick point used
    int C = 0;                                                         // next customer template
    engine::TemplateRef spawnCube;                                     // the reach point
    engine::Ref<engine::Transform> CustomerFinalPosition;              // where the next customer goes
    std::vector<engine::Ref<engine::GameObject>> missions, drivingTest;  // by level number; 0 unused
    int missionCustomers = 0, missionCubes = 0;
    engine::Ref<DrawMapPath> mapPath;
    // A taxi start point of the scene; a newcomer's first customer waits at its
    // first-ride spot (ahead on the start's lane), when it has one.
    struct StartPoint {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Ref<FinalPoint> firstRideSpot;
    };
    // The city's taxi start points (empty until the city is up).
    std::function<std::vector<StartPoint>()> startPoints;
    // Told whenever the taxi in play changes (minimap, traffic).
    std::function<void(engine::GameObject*)> onPlayerChanged;

    void Awake() override;
    void Start() override;

    void SpawnTaxi();
    void SavePosition() {}
    void SpawnFinalPosition();
    void CrossClickVipCarPanel();
    void SpawnCharacter();
    void SpawnMission(int level);
    void SpawnDrivingTest(int level);
    // A customer template by index; out of range or empty gives template 0 (or null when none exist).
    engine::TemplateRef CharacterTemplate(int index) const;
    // A new customer waiting at a free-mode spot, from one of the spot templates; null without templates.
    engine::GameObject* SpawnSpotCustomer(FinalPoint& spot);

private:
    engine::Transform* FallbackDestination() const;
    engine::Routine PlaceWhenTheCityIsUp();
    void WaitForNewcomer(const StartPoint& start);
    void PlaceAndActivate(const engine::Vector3& position, const engine::Quaternion& rotation);
    void Publish(engine::GameObject* car);
};
