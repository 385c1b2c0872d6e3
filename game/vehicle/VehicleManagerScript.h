#pragma once
// The level scene's vehicle manager: creates the stored car ("CurrentVehicle")
// at the stunt start when it is created, dresses it for the level family
// (parking limits and the driver's seating delay), places it at a parking
// start, and resets it to the last checkpoint. One per "StuntLevel" scene;
// its statics are the level car every level component reaches for.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class VehicleManagerScript : public engine::Component {
public:
    static engine::Ref<VehicleManagerScript> instance;
    static engine::Ref<engine::GameObject> SelectedCar;       // the level car
    static engine::Ref<engine::Rigidbody> rigidbody;          // its body, once it is in play
    static engine::Ref<engine::Transform> lastpointPosition;  // the last checkpoint; resets return here

    engine::Ref<engine::Transform> carStartPos;  // the stunt start point
    std::vector<engine::TemplateRef> Cars;       // level car templates; index = vehicle number
    int selectedCarnum = 0;

    // Parking limits.
    float MaxSpeed = 9.0f;           // m/s forward (about 32 km/h)
    float ReverseSpeed = 2.5f;       // m/s backward
    float MaxSteeringAngle = 30.0f;  // degrees at the wheels

    static constexpr float kDriverDelay = 3.0f;      // seconds the parking driver stays hidden
    static constexpr float kResetLift = 1.6f;        // metres above the checkpoint a reset puts the car
    static constexpr float kDriverAnimSpeed = 3.0f;  // the hidden driver's animator runs this much faster

    void Awake() override;
    void OnDestroy() override;

    // Moves the car (and the level's main camera) to a parking course's start and puts it in play.
    void SetParkingLevelPosition(engine::Transform* position);
    // Back to the last checkpoint, upright, lifted kResetLift and at rest; nothing
    // before a checkpoint or the car's body exists.
    void ResetVehicle();

private:
    void ShowDriver();
    void PutInPlay();

    engine::Ref<engine::Animator> driverAnimator_;
    std::vector<engine::Ref<engine::MeshRenderer>> driverMeshes_;  // the driver's look, kept while hidden
};
