#pragma once
// Turns the on-screen controls (on a phone) or the keyboard and controller
// axes (elsewhere) into the four inputs of the bound vehicle, every physics
// step. One per driving scene, on the HUD; the buttons call RaceInput,
// BrakeInput, HandBrakeInput and SteerInput.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class VehicleController;
}

enum class ThrottleAndBrakeInput { SingleAxis = 0, SeparateAxes = 1 };

class VehicleStandardInput : public engine::Component {
public:
    static engine::Ref<VehicleStandardInput> instance;  // the input of the current driving scene
    // Forces the phone mapping on desktop, so touch play can be tried with a mouse.
    static bool forceTouchMapping;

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

private:
    void Bind();
    void ShowLayout(int code);
    static bool PhoneMapping();
};
