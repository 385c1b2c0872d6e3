#pragma once
// The seats of a level car: slides the driver onto its seat and pins it to the
// wheel and pedals, holds the seat points a passenger is taken to, and runs the
// drop-off at a "dropPoint" trigger (the passenger gets out, walks away, and
// the level completes). On every level car template; runs every frame while
// someone is moving to or from a seat.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class CharacterSittingScript : public engine::Component {
public:
    engine::Ref<engine::GameObject>
        Driver;  // the driver's holder; its first child carries the limb components
    engine::Ref<engine::Transform> driverPosition;  // the driver's seat
    float moveValue = 1.0f;                         // seconds before the driver starts sliding to the seat
    engine::Ref<engine::Transform> lefthand;        // the wheel point for the driver's left hand
    std::vector<engine::Ref<engine::Transform>> passengerPosition;  // passenger seats
    engine::Ref<engine::Transform> rightHandPessanger;         // grab point for the passenger's right hand
    engine::Ref<engine::Animator> rightDoor;                   // the rear right door (optional)
    engine::Ref<engine::GameObject> Passenger, tempPassenger;  // set by the pick-up spot
    engine::Ref<engine::Transform> EndPoint;                   // where the passenger walks after getting out
    engine::Ref<engine::Transform> ParkingEndPoint;            // where the car is placed for the drop-off
    bool isSit = false;                                        // the driver is sliding to the seat
    bool endpointMove = false;                                 // the passenger is walking to EndPoint
    // Set by the pick-up spot once its passenger is seated: a drop point passed
    // before that is not a drop-off.
    bool passengerAboard = false;

    static constexpr float kSlideSpeed = 0.5f;     // units per second toward a seat or the end point
    static constexpr float kSeatedIkDelay = 3.5f;  // seconds seated before the full pose

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The driver's full driving pose in place of the one-hand reach.
    void activeIk();

private:
    void ReachForWheel();
    void StartSliding() { isSit = true; }
    engine::Routine GetOut();
    bool ikScheduled_ = false;  // the full pose is due: scheduled once, not every seated frame
    bool droppedOff_ = false;
};
