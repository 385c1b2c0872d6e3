#pragma once
// The level car's own part: turns what the car meets on a stunt or parking
// course into level events for the controller (coins, checkpoints, fall
// planes, the final spot, obstacles). On every level car; started before the
// follow camera so the camera finds the car's view configuration.
//
// Fall planes (triggers tagged "Finish"): falls 1 to 5 each show the chance
// panel (the fifth arms the video), fall 6 opens the video revive offer, and
// after a revive fall 7 fails the level; after that planes are ignored.
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine
class VehicleNitro1;

class CarScript : public engine::Component {
public:
    static constexpr int kChances = 5;  // falls before the video offer

    engine::Ref<engine::GameObject> BrakeLights;
    engine::Ref<VehicleNitro1> vehicleNitro;
    int chance = kChances;
    bool finishFirstTime = false;     // the chances are used up
    bool VideoTime = false;           // the next fall opens the video offer
    bool finishLastTime = false;      // the video offer was opened; the next fall fails the level
    bool isSingleCall = false;        // an obstacle collision was handled
    bool SingleCompleteCall = false;  // the final spot was reached
    engine::Ref<engine::GameObject> CoinsParticles;  // the last coin effect created

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The next fall opens the video offer at once.
    void ResetVideoStatus() { VideoTime = true; }

private:
    void FallPlane(engine::GameObject& plane);
    void FinishSpot(engine::GameObject& spot);
    void ObstacleTrigger();
    // Hides the HUD controls, swings the follow camera round the car and stops the car dead.
    void EndCutScene();
    void ShowFinishPlaneAgain();
};
