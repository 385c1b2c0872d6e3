#pragma once
// The level car's nitro: a canister ("Nitor") fills the bar and shows the nitro
// button; holding it pushes the car along its forward axis, widens the
// camera's view and drains the bar. Also the pressure brake, a strong velocity
// damping. One per level car template; takes its HUD links from the level
// controller before its first frame and works every physics step.
#include "engine/core/Component.h"

namespace engine {
class VehicleController;
class Button;
class Camera;
class Image;
class Rigidbody;
}  // namespace engine

enum class NitroMode { Acceleration = 0, Impulse = 1 };

class VehicleNitro1 : public engine::Component {
public:
    static engine::Ref<VehicleNitro1> instance;  // the nitro of the current level car
    static bool NitroClicked;                    // the boost is on (button, auto canister or pad)

    NitroMode mode = NitroMode::Acceleration;  // only Acceleration boosts
    float value = 10.0f;                       // boost acceleration, m/s^2 along the car's forward axis
    float maxVelocity = 50.0f;                 // m/s: no boost at or above this speed
    float startLook = 60.0f;                   // resting field of view, degrees
    float EndLook = 75.0f;                     // boosted field of view, degrees

    static constexpr float kDrainPerSecond = 0.35f;  // bar fill used per second of boost
    static constexpr float kEmptyFill = 0.01f;       // at or below this the bar counts as empty
    static constexpr float kLookRate = 40.0f;        // degrees per second the view moves
    static constexpr float kPressureBrakeRate =
        2.0f;  // fraction of speed lost per second (per step: x step time)
    static constexpr float kReactiveDelay = 1.5f;  // seconds before a used canister shows again

    // HUD links, from the level controller before the first frame.
    engine::Ref<engine::Image> nitrobar;  // fill = nitro left, 0..1
    engine::Ref<engine::GameObject>
        reactivenitro;                       // the last canister picked up (first the controller's NosObj)
    engine::Ref<engine::Button> RACE;        // the accelerator, unusable while boosting
    engine::Ref<engine::GameObject> Nos;     // the nitro button: an animator and a highlight child
    engine::Ref<engine::Camera> mainCamera;  // its field of view widens while boosting

    // The car's effects.
    engine::Ref<engine::GameObject> nosparticles;  // shown while the button is held
    engine::Ref<engine::GameObject> Car1AfterBurner1, Car1AfterBurner2;
    engine::Ref<engine::GameObject> nitroparticles;  // pick-up burst: a particle system and a sound

    bool isPressureBrake = false;

    void NitroButtonClickedDown1();
    void NitroButtonClickedUp1();
    void PressureBrake(bool status) { isPressureBrake = status; }
    // Shows the last canister again.
    void Reactive();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

private:
    void ShowPickUp();
    // The car's limiter holds it to its own top speed; a boost lifts the limit to
    // maxVelocity, and after it the limit follows the car's speed back down.
    void LiftSpeedLimit(bool boosting);
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::VehicleController> vehicle_;
    float ownTopSpeed_ = 0;  // the car's top speed before any boost, m/s
};
