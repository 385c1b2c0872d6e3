#pragma once
// A waiting customer: waves and faces the taxi, walks to the nearer door once
// the taxi has stopped, lines up, opens the door with one hand, slides onto
// the seat and starts the ride; later slides out at the destination and walks
// off as a pedestrian.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
class AudioSource;
}  // namespace engine

class CustomerData : public engine::Component {
public:
    bool SeePlayer = true;
    bool move = false;
    bool rotate = false;
    bool moveToSit = false;
    bool moveToExitPoint = false;
    engine::Ref<engine::Transform> target;  // the door position walked to
    engine::Ref<engine::Transform> SitingPos, ExitPosition;
    engine::Ref<engine::GameObject> Door;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> Character;  // the visible model
    engine::Ref<engine::Transform> PlayerTransform;
    engine::Ref<engine::AudioSource> TaxiCall;
    engine::Ref<engine::GameObject> CheckPoint;   // the pick-up volume
    engine::Ref<engine::GameObject> CheckingBox;  // shown when dismissed
    float testspeed = 1.0f;                       // units per second of the get-out slide; 0 or less means 1
    float distance = 0, angle = 0;
    engine::Vector3 targetPostition;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void SetIkpoint(engine::Transform* t);
    void SetSecondIkpoint(engine::Transform* t);
    void GetoutFromCar();
    void OpenCarDoor();

private:
    engine::Routine BoardingDoor();
    engine::Routine GetOutDoor();
};
