/*
 * Collects the player's driving requests and hands them to the bound vehicle once per physics
 * step. Buttons only store values in race, brake, handbrake and steer; FixedUpdate picks either
 * those or the axes, clamps them, turns forward and reverse into throttle and brake, and sends the
 * result. A reset request waits in m_doReset until a step with a bound vehicle serves it. The
 * indicator and headlight buttons bypass this path and act directly on the selected taxi's
 * effects.
 */
#include "game/vehicle/VehicleStandardInput.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleVisualEffects.h"
#include "game/data/ProfileKeys.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/ControlsType.h"

using engine::Mathf;

engine::Ref<VehicleStandardInput> VehicleStandardInput::instance;
bool VehicleStandardInput::forceTouchMapping = false;

namespace {
// Looked up on every call, so the lights follow whichever taxi is selected at that moment; null
// when there is no taxi or it has no effects component.
engine::VehicleVisualEffects* TaxiEffects() {
    engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
    return taxi ? taxi->GetComponent<engine::VehicleVisualEffects>() : nullptr;
}
}  // namespace

void VehicleStandardInput::Awake() { instance = this; }

void VehicleStandardInput::OnEnable() { Bind(); }

// Outside open-world mode this does nothing, so target has to be assigned from elsewhere.
void VehicleStandardInput::Bind() {
    if (isOpenWorldMode) {
        if (engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get())
            target = taxi->GetComponent<engine::VehicleController>();
    }
}

void VehicleStandardInput::Start() {
    controlType = ProfileKeys::ControlType.Get();
    ShowLayout(controlType);
}

// Shows a layout without storing anything. An index outside Controls or an empty slot leaves all
// layouts hidden.
void VehicleStandardInput::ShowLayout(int code) {
    hideAllControls();
    int layout = ControlsType::LayoutOf(code);
    if (layout != code)
        engine::Debug::Log("Control scheme " + std::to_string(code) + " has no layout; showing 0");
    if (engine::InRange(Controls, layout) && Controls[static_cast<size_t>(layout)])
        Controls[static_cast<size_t>(layout)]->SetActive(true);
}

void VehicleStandardInput::SteerInput(float i) {
    // Parking levels turn any clear steering request into full lock.
    bool parking = ProfileKeys::LevelMode.Get() == 1;
    // The value goes past 1 on purpose only as a request: FixedUpdate clamps it, so 0.4 becomes
    // 1.5 here and 1 at the car, while 0.2 passes through unchanged.
    if (parking && i > 0.3f)
        steer = 1.5f;
    else if (parking && i < -0.3f)
        steer = -1.5f;
    else
        steer = i;
}

void VehicleStandardInput::ActiveControl(int num) {
    hideAllControls();
    int layout = ControlsType::LayoutOf(num);
    if (engine::InRange(Controls, layout) && Controls[static_cast<size_t>(layout)])
        Controls[static_cast<size_t>(layout)]->SetActive(true);
    // The code is stored as given, not the layout it maps to; Start reads it back and maps it
    // again.
    ProfileKeys::ControlType.Set(num);
    controlType = num;
}

void VehicleStandardInput::hideAllControls() {
    for (auto& c : Controls)
        if (c) c->SetActive(false);
}

// The button values hold until the next call changes them, so a control that disappears while
// pressed would otherwise keep driving the car.
void VehicleStandardInput::Resetbuttons() {
    steer = 0;
    handbrake = 0;
    race = 0;
    brake = 0;
}

// A second press switches the indicator off; a press while the right or all indicators are on
// changes straight to left.
void VehicleStandardInput::LeftIndicator() {
    if (auto* fx = TaxiEffects())
        fx->indicatorState = fx->indicatorState == engine::IndicatorState::Left
                                 ? engine::IndicatorState::Off
                                 : engine::IndicatorState::Left;
}
void VehicleStandardInput::RightIndicator() {
    if (auto* fx = TaxiEffects())
        fx->indicatorState = fx->indicatorState == engine::IndicatorState::Right
                                 ? engine::IndicatorState::Off
                                 : engine::IndicatorState::Right;
}
void VehicleStandardInput::AllIndicator() {
    if (auto* fx = TaxiEffects())
        fx->indicatorState = fx->indicatorState == engine::IndicatorState::All ? engine::IndicatorState::Off
                                                                               : engine::IndicatorState::All;
}
void VehicleStandardInput::HeadLight() {
    if (auto* fx = TaxiEffects()) fx->lowBeamHeadlightsOn = !fx->lowBeamHeadlightsOn;
}

bool VehicleStandardInput::PhoneMapping() {
    return engine::Application::isMobilePlatform() || forceTouchMapping ||
           ProfileKeys::TouchControls.Get() == 1 || engine::Input::touchControlsInUse();
}

// Decides by the direction of travel. At speed 5 a reverse request of 1 brakes; once the speed is
// 0.1 or less the same request gives throttle -1. At speed -3 a forward request of 1 brakes until
// the car is no faster than 0.1 backwards, then becomes throttle. Near standstill reverse wins
// over forward, and requests of 0.1 or less are dropped. Each path must write both outputs, since
// the caller passes them uninitialised.
void VehicleStandardInput::MapThrottleAndBrake(float forward, float reverse, float speed, float& throttle,
                                               float& brakeOut) {
    if (speed > 0.1f) {
        throttle = forward;
        brakeOut = reverse;
    } else if (reverse > 0.1f) {
        throttle = -reverse;
        brakeOut = 0;
    } else if (forward > 0.1f) {
        if (speed < -0.1f) {
            throttle = 0;
            brakeOut = forward;
        } else {
            throttle = forward;
            brakeOut = 0;
        }
    } else {
        throttle = 0;
        brakeOut = 0;
    }
}

void VehicleStandardInput::Update() {
    // Off the phone the reset key asks for a reset at the next physics step, also
    // while the on-screen controls drive: a desktop keeps its keyboard.
    if (!engine::Application::isMobilePlatform() && engine::Input::GetKeyDown(resetVehicleKey))
        m_doReset = true;
}

void VehicleStandardInput::FixedUpdate() {
    // The spawner may publish the taxi after this component was enabled: bind late.
    if (!target) Bind();
    engine::VehicleController* car = target.get();
    // Returning here leaves m_doReset set, so a reset asked for before the taxi exists is carried
    // out once it is bound.
    if (!car) return;
    float forward, reverse, steerOut, hand;
    if (PhoneMapping()) {
        forward = Mathf::Clamp01(static_cast<float>(race));
        // Scheme 2 steers by tilting the device and ignores the stored steer value.
        steerOut = controlType == 2 ? Mathf::Clamp(engine::Input::acceleration().x, -1.0f, 1.0f)
                                    : Mathf::Clamp(steer, -1.0f, 1.0f);
        reverse = Mathf::Clamp01(static_cast<float>(brake));
        hand = Mathf::Clamp01(static_cast<float>(handbrake));
    } else {
        steerOut = Mathf::Clamp(engine::Input::GetAxis(steerAxis), -1.0f, 1.0f);
        hand = Mathf::Clamp01(engine::Input::GetAxis(handbrakeAxis));
        if (throttleAndBrakeInput == ThrottleAndBrakeInput::SeparateAxes) {
            forward = Mathf::Clamp01(engine::Input::GetAxis(throttleAxis));
            reverse = Mathf::Clamp01(engine::Input::GetAxis(brakeAxis));
        } else {
            // One axis carries both requests: -0.6 gives forward 0 and reverse 0.6, so the two are
            // never above zero together.
            float axis = engine::Input::GetAxis(throttleAndBrakeAxis);
            forward = Mathf::Clamp01(axis);
            reverse = Mathf::Clamp01(-axis);
        }
    }
    float throttle, brakeOut;
    if (continuousForwardAndReverse) {
        // Without this mapping the reverse request only brakes, unless a Ctrl key is held to turn
        // it into backward throttle.
        MapThrottleAndBrake(forward, reverse, car->speed(), throttle, brakeOut);
    } else if (engine::Input::GetKey("Left Ctrl") || engine::Input::GetKey("Right Ctrl")) {
        throttle = -reverse;
        brakeOut = 0;
    } else {
        throttle = forward;
        brakeOut = reverse;
    }
    car->SteerInput(steerOut);
    car->ThrottleInput(throttle);
    car->BrakeInput(brakeOut);
    car->HandbrakeInput(hand);
    if (m_doReset) {
        car->Reset();
        m_doReset = false;
    }
}
