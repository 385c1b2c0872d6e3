#pragma once
// The camera of the stunt and parking levels, on the level controller's
// `myMainCamera`. Trails the level car (smooth follow), orbits it under the
// player's drag, or stays put (fixed), and runs the two scripted swings: the
// slow-motion swing of a stunt ramp and the parking swing at the end of a level
// or a passenger stop. Moves its own transform in LateUpdate, after the car
// moved; publishes itself as `instance` when created. The level car hands it
// `vehicleView` in its own start step, before this component's Start.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/camera/CameraOrbitSettings.h"
#include "game/camera/CameraSmoothFollowSettings.h"

namespace engine {
class Transform;
class VehicleViewConfig;
class Button;
}  // namespace engine

class CameraFollow : public engine::Component {
public:
    enum class Mode { Fixed = 0, SmoothFollow = 1, MouseOrbit = 2 };

    static engine::Ref<CameraFollow> instance;

    Mode mode = Mode::SmoothFollow;
    Mode m_prevMode = Mode::SmoothFollow;

    engine::Ref<engine::Transform> target;               // the car's look-at point
    engine::Ref<engine::Transform> targetFixedPosition;  // the car's driver-view point
    engine::Ref<engine::Transform> orbitCamPosition;     // the car's orbit centre
    engine::Ref<engine::VehicleViewConfig> vehicleView;  // set by the level car when it starts
    engine::Ref<engine::GameObject> Tutorial;            // hint shown on entering the orbit
    std::string changeCameraKey = "C";                   // toggles smooth follow and orbit

    CameraOrbitSettings orbitSettings;
    CameraSmoothFollowSettings smoothFollowSettings;

    // Smooth-follow state.
    engine::Vector3 m_smoothLastPos;
    engine::Vector3 m_smoothVelocity;  // m/s on the ground plane
    float m_smoothTargetAngle = 0;     // degrees
    float wantedHeight = 0, currentRotationAngle = 0, currentHeight = 0;

    // Orbit state.
    float m_orbitX = 0, m_orbitY = 0;  // yaw and pitch, degrees
    float m_orbitDistance = 0;         // m

    // Slow-motion swing state.
    bool rotateCamSlomo = false;
    float smoothDistance = 0;     // m/s the follow distance changes by
    float preSmoothDistance = 0;  // m: the follow distance to come back to
    int Rotationangel = 90;       // yaw of the look-at point during a swing, alternates +90/-90

    // The reset button the slow-motion swing gives back at its end (the level
    // controller's); the ramp trigger took it away.
    engine::Ref<engine::Button> resetButton;

    // The HUD camera button: smooth follow (or fixed) -> next mode, orbit -> smooth follow.
    void CameraButtonClicked();
    // The stunt ramp's slow-motion swing; the ramp has set the time scale to 0.4.
    void SlomoEffect();
    // The end-of-level and passenger swing, the look-at point turned `angel` degrees.
    void changeCamfor_Parking(int angel);
    // Restarts the smooth follow from the target's current position and heading.
    void ResetCamera();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void InitOrbit();
    void SmoothFollowStep(float dt);
    void OrbitStep(float dt);
    engine::Routine SlomoSwing();
    engine::Routine ParkingSwing(int angel);
};
