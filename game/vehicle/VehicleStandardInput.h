#pragma once
// Turns the on-screen controls (the phone mapping) or the keyboard and
// controller axes into the four inputs of the bound vehicle, every physics
// step. One per driving scene, on the HUD; the buttons call RaceInput,
// BrakeInput, HandBrakeInput and SteerInput. Off the phone the on-screen
// controls drive from a press of one until the next key or stick input
// (Input::touchControlsInUse); `--touch` or the stored setting force them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/ProfileKeys.h"

namespace engine {
class VehicleController;
}

enum class ThrottleAndBrakeInput { SingleAxis = 0, SeparateAxes = 1 };

class VehicleStandardInput : public engine::Component {
public:
    static engine::Ref<VehicleStandardInput> instance;  // the input of the current driving scene
    // Forces the phone mapping on desktop (the `--touch` flag).
    static bool forceTouchMapping;
    // Profile key (int): 1 keeps the phone mapping on whatever the devices do.
    static constexpr const char* kTouchControlsKey = ProfileKeys::TouchControls.name;

    engine::Ref<engine::VehicleController> target;
    bool continuousForwardAndReverse = true;
    ThrottleAndBrakeInput throttleAndBrakeInput = ThrottleAndBrakeInput::SingleAxis;
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    std::string throttleAxis = "Fire2";
    std::string brakeAxis = "Fire3";
    std::string handbrakeAxis = "Jump";
    std::string resetVehicleKey = "Return";
    bool m_doReset = false;
    bool isOpenWorldMode = true;
    std::vector<engine::Ref<engine::GameObject>> Controls;  // layouts, index = scheme code
    int controlType = 0;
    int race = 0, brake = 0, handbrake = 0;
    float steer = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void RaceInput(int i) { race = i; }
    void BrakeInput(int i) { brake = i; }
    void HandBrakeInput(int i) { handbrake = i; }
    void SteerInput(float i);
    void ActiveControl(int num);
    void hideAllControls();
    void Resetbuttons();
    void LeftIndicator();
    void RightIndicator();
    void AllIndicator();
    void HeadLight();

    // Throttle and brake from the forward/reverse requests and the signed speed.
    static void MapThrottleAndBrake(float forward, float reverse, float speed, float& throttle, float& brake);
    // True while the on-screen controls drive (phone, forced, or pressed last).
    static bool PhoneMapping();

private:
    void Bind();
    void ShowLayout(int code);
};
