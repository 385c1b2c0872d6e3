#pragma once
// On every taxi: turns its physics contacts into gameplay. Picks a customer up
// after the taxi has stood in the customer's volume, drops them off after it
// has stayed in the reach point, steps the fare meter, punishes speeding, red
// lights, crashes and water, opens the station dialogs and collects coins.
#include "engine/core/Component.h"
#include "game/data/GameAmounts.h"

namespace engine {
class Image;
class Rigidbody;
}  // namespace engine
class CarPoints;
class CustomerData;
class SpawnHandler;

class PlayerTriggerHandler : public engine::Component {
public:
    static bool pickCustomer;  // a customer is boarding or aboard

    engine::Ref<SpawnHandler> spawnScript;
    engine::Ref<engine::Image> parkingImg;  // the stop gauge
    engine::Ref<engine::GameObject> customer;
    engine::Ref<CustomerData> _customerData;
    engine::Ref<engine::GameObject> startingPoint;
    bool once = false;
    bool minusXP = false;
    int ConstMinusXP = GameAmounts::kRedLightXpLoss;
    engine::Ref<CarPoints> carpoints, CarPoint2;
    engine::Ref<engine::Transform> doorPosition, secondDoorPosition;
    engine::Ref<engine::Transform> SittingPosition, ExitPosition;
    engine::Ref<engine::Transform> ikRight, ikLeft;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> navPlane, StopNavMesh, Arrow;
    bool isHighSpeed = false;
    bool isAddFair = false;
    int tempFair = 0;
    int fairprice = 50;
    int distanceCovered = 0;
    engine::Ref<engine::GameObject> CoinsParticles;

    static constexpr float kOverSpeed = 70.0f;  // m/s forward
    static constexpr float kCrashSpeed = 5.0f;  // m/s forward
    static constexpr float kStandStill = 2.0f;  // m/s body speed

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void PlayerDie();
    void ActivePointController();
    static void HideNavPlane();
    engine::Routine DelayCustomerGetIn(engine::Ref<engine::GameObject> who);
    engine::Routine CheckFairAgain();

    // Voice lines of the served customer: "slow-down", "crazy", "thank-you".
    void PlayVoiceLine(const char* line, float maleVolume, float femaleVolume);

private:
    void PickUp(engine::Collider* volume);
    void DropOff(engine::Collider* volume);
    void Scream(engine::GameObject* hit, float volume);
    float ForwardSpeed() const;
    engine::Routine SpeedCooldown();
    engine::Routine RedLightCooldown();
    engine::Routine GetOutRoutine();
    engine::Routine EnableColliderLater(engine::Ref<engine::GameObject> who);
    float speedBeforeStep_ = 0.0f;  // forward speed going into the physics step
};
