#pragma once
// The passenger pick-up spot of a parking level: creates this level's
// passenger (the next of the models, over all runs), fills the parking bar
// while the level car stands in the spot's volume, and at a full bar snaps the
// car onto the spot, walks the passenger in and seats it holding on. Placed on
// the parking course by the course builder; runs every frame until the
// passenger is seated.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine
class IKScriptPassenger;

class PassengerSitScript : public engine::Component {
public:
    static engine::Ref<PassengerSitScript> instance;  // the last spot created

    engine::Ref<engine::GameObject> Passenger;      // the holder that moves the passenger model
    std::vector<engine::TemplateRef> passengers;    // passenger models (five, one per seat number)
    engine::Ref<engine::GameObject> tempPassenger;  // the model created for this level
    int randomNum = 0;                              // model and seat number, 0..4
    std::vector<engine::Ref<engine::Transform>> passengerPosition;  // the car's seats
    bool isSit = false;                                             // the passenger is sliding to its seat
    bool ispark = false;                                            // the car is inside the spot's volume
    engine::Ref<engine::Image> ParkingBar;                          // the level controller's bar, fill 0..1
    engine::Ref<engine::GameObject> passengerPickBox;               // the spot's marker, hidden once seated
    engine::Ref<engine::Animator> barierAnim;                       // the barrier, enabled once seated
    engine::Ref<IKScriptPassenger> _ikScriptPassenger;              // the seated passenger's limbs

    static constexpr int kModels = 5;           // seat numbers cycle 1, 2, 3, 4, 0
    static constexpr float kBarRate = 0.7f;     // fill per second, up while parked and down otherwise
    static constexpr float kSlideSpeed = 0.5f;  // units per second to the seat
    static constexpr float kSeatedIkDelay = 3.5f;
    static constexpr float kBodyRemoval = 4.0f;  // seconds into boarding the model loses its body

    // The next seat number after a stored one: 0..3 step up, anything else starts again at 0.
    static int NextPassengerNumber(int stored);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;

    // Hands the passenger over to its seat's limb points and gives the controls back.
    void activeIk();

private:
    void Board();
    engine::Routine Boarding();
    engine::Routine RemoveBody();
    engine::Transform* Seat() const;
    // What shows the bar: its gauge's frame, shown once the car stands in the spot.
    engine::GameObject* BarShown() const;
    bool boarded_ = false;
};
