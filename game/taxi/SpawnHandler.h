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

class SpawnHandler : public engine::Component {
public:
    static engine::Ref<SpawnHandler> instance;
    static engine::Ref<engine::GameObject> Selected_Taxi;          // the taxi now in play
    static engine::Ref<engine::VehicleController> _carcontroller;  // its vehicle controller
    static engine::Ref<engine::Rigidbody> _rigidbody;              // its body
    static engine::Ref<engine::VehicleEngineSound> CurrentVehicleAudio;
    static engine::Ref<engine::VehicleVisualEffects> _vehicleVisualEffect;

    int Taxi_number = 0;  // template index of the taxi in play
    std::vector<engine::TemplateRef> all_Taxis;
    engine::Ref<engine::GameObject> taxi;
    engine::Ref<engine::VehicleFollowCamera> RccCamera;
    engine::Ref<VehicleStandardInput> inp;
    // The city's taxi start points (empty until the city is up).
    std::function<std::vector<std::pair<engine::Vector3, engine::Quaternion>>()> startPoints;
    // Told whenever the taxi in play changes (minimap, traffic).
    std::function<void(engine::GameObject*)> onPlayerChanged;

    void Awake() override;
    void Start() override;

private:
    engine::Routine PlaceWhenTheCityIsUp();
    void PlaceAndActivate(const engine::Vector3& position, const engine::Quaternion& rotation);
    void Publish(engine::GameObject* car);
};
