#include "game/camera/CameraFollow.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/DestroyAfter.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

engine::Ref<CameraFollow> CameraFollow::instance;

namespace {
constexpr float kSlomoPullBack = 5.0f;       // m/s the camera backs off, then closes in, on a ramp
constexpr float kSlomoOutSeconds = 1.0f;     // game seconds backing off
constexpr float kSlomoReturnSeconds = 0.3f;  // game seconds before normal time comes back
constexpr float kParkingSwingSeconds = 7.0f;
constexpr float kTutorialSeconds = 3.0f;
constexpr float kMinFollowSpeed = 1.0f;  // m/s: slower travel keeps the heading
}  // namespace

void CameraFollow::Awake() { instance = this; }

void CameraFollow::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void CameraFollow::Start() {
    Rotationangel = 90;
    if (!vehicleView) {
        engine::Debug::LogWarning(
            "CameraFollow: the level car has no view configuration; the camera stays still");
        return;
    }
    target = vehicleView->lookAtPoint;
    targetFixedPosition = vehicleView->driverView;
    orbitCamPosition = vehicleView->orbitCamView;
    const int levelMode = ProfileKeys::LevelMode.Get();
    if (levelMode == 0) {
        smoothFollowSettings.distance = vehicleView->viewDistance;
        smoothFollowSettings.height = vehicleView->viewHeight;
    } else if (levelMode == 1) {
        smoothFollowSettings.distance = vehicleView->parkingViewDistance;
        smoothFollowSettings.height = vehicleView->parkingViewHeight;
        smoothFollowSettings.viewHeightRatio = vehicleView->parkingViewRatio;
    }
    m_orbitDistance = vehicleView->viewDistance;
    // The reset when enabled ran before there was a target: start the travel
    // estimate at the car, not at the world's origin.
    ResetCamera();
}

void CameraFollow::OnEnable() {
    InitOrbit();
    ResetCamera();
}

void CameraFollow::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (rotateCamSlomo) {
        smoothFollowSettings.distance += smoothDistance * dt;
        if (smoothFollowSettings.distance <= preSmoothDistance) {
            rotateCamSlomo = false;
            smoothDistance = 0;
        }
    }
    if (engine::Input::GetKeyDown(changeCameraKey)) {
        if (mode == Mode::MouseOrbit)
            mode = Mode::SmoothFollow;
        else if (mode == Mode::SmoothFollow)
            mode = Mode::MouseOrbit;
    }
    if (mode != m_prevMode) {
        ResetCamera();
        m_prevMode = mode;
    }
    if (mode == Mode::MouseOrbit)
        OrbitStep(dt);
    else if (mode == Mode::SmoothFollow)
        SmoothFollowStep(dt);
}

void CameraFollow::SmoothFollowStep(float dt) {
    if (!target) return;
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    engine::Transform* cam = transform();
    const Vector3 targetPos = target->position();
    // A frame of no time (a paused game) tells nothing about the car's speed: the
    // estimate would divide by zero and leave the heading not-a-number for good.
    if (dt > 0) {
        Vector3 v = (targetPos - m_smoothLastPos) / dt;
        v.y = 0;
        if (v.magnitude() > kMinFollowSpeed) {
            m_smoothVelocity += (v - m_smoothVelocity) * Mathf::Clamp01(s.velocityDamping * dt);
            m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * Mathf::Rad2Deg;
        }
    }
    m_smoothLastPos = targetPos;
    if (!s.followVelocity) m_smoothTargetAngle = target->eulerAngles().y;

    wantedHeight = targetPos.y + s.height;
    currentRotationAngle = cam->eulerAngles().y;
    currentHeight = cam->position().y;
    currentRotationAngle =
        Mathf::LerpAngle(currentRotationAngle, m_smoothTargetAngle, s.rotationDamping * dt);
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, s.heightDamping * dt);

    Vector3 position =
        targetPos - Quaternion::Euler(0, currentRotationAngle, 0) * Vector3::forward() * s.distance;
    position.y = currentHeight;
    cam->SetPosition(position);
    cam->LookAt(targetPos + Vector3(0, s.height * s.viewHeightRatio, 0));
}

void CameraFollow::OrbitStep(float dt) {
    if (!target) return;
    CameraOrbitSettings& s = orbitSettings;
    engine::Transform* cam = transform();
    // Per frame, not per second: the pad's deflection is a turn rate per frame.
    m_orbitX += engine::VirtualInput::GetAxis("Horizontal") * s.horizontalSpeed;
    m_orbitY -= engine::VirtualInput::GetAxis("Vertical") * s.verticalSpeed;
    m_orbitY = Mathf::Clamp(m_orbitY, s.minVerticalAngle, s.maxVerticalAngle);
    s.distance = Mathf::Clamp(s.distance, s.minDistance, s.maxDistance);
    m_orbitDistance = Mathf::Lerp(m_orbitDistance, s.distance, s.distanceDamping * dt);
    const Quaternion rotation =
        Quaternion::Slerp(cam->rotation(), Quaternion::Euler(m_orbitY, m_orbitX, 0), dt * s.orbitDamping);
    const Vector3 centre = orbitCamPosition ? orbitCamPosition->position() : target->position();
    cam->SetPositionAndRotation(centre + rotation * Vector3(0, 0, -m_orbitDistance), rotation);
}

void CameraFollow::InitOrbit() {
    m_orbitDistance = orbitSettings.distance;
    m_orbitX = 0;
    m_orbitY = 0;
}

void CameraFollow::ResetCamera() {
    if (!target) return;
    m_smoothLastPos = target->position();
    m_smoothVelocity = target->forward() * 2.0f;
    m_smoothTargetAngle = target->eulerAngles().y;
}

void CameraFollow::CameraButtonClicked() {
    if (mode == Mode::MouseOrbit) {
        mode = Mode::SmoothFollow;
        return;
    }
    mode = static_cast<Mode>(static_cast<int>(mode) + 1);
    InitOrbit();
    if (engine::GameObject* hint = Tutorial.get()) {
        // The hint hides itself after a while; the camera never hides it.
        if (!hint->GetComponent<DestroyAfter>())
            hint->AddComponent<DestroyAfter>()->DeactiveAfter = kTutorialSeconds;
        hint->SetActive(true);
    }
}

void CameraFollow::SlomoEffect() {
    if (Rotationangel == 90)
        Rotationangel = -90;
    else if (Rotationangel == -90)
        Rotationangel = 90;
    mode = Mode::SmoothFollow;
    StartRoutine(SlomoSwing());
}

engine::Routine CameraFollow::SlomoSwing() {
    rotateCamSlomo = true;
    if (target) target->SetLocalRotation(Quaternion::Euler(0, static_cast<float>(Rotationangel), 0));
    preSmoothDistance = smoothFollowSettings.distance;
    smoothDistance = kSlomoPullBack;
    co_await engine::WaitForSeconds{kSlomoOutSeconds};
    smoothDistance = -kSlomoPullBack;
    if (target) target->SetLocalRotation(Quaternion::identity());
    co_await engine::WaitForSeconds{kSlomoReturnSeconds};
    engine::Time::SetTimeScale(1.0f);
    if (resetButton) resetButton->interactable = true;
}

void CameraFollow::changeCamfor_Parking(int angel) { StartRoutine(ParkingSwing(angel)); }

engine::Routine CameraFollow::ParkingSwing(int angel) {
    rotateCamSlomo = true;
    if (target) target->SetLocalRotation(Quaternion::Euler(0, static_cast<float>(angel), 0));
    // The car stands still for the swing, so the travel estimate never turns the
    // camera: the follow starts over from the turned look-at point's heading.
    ResetCamera();
    co_await engine::WaitForSeconds{kParkingSwingSeconds};
    if (target) target->SetLocalRotation(Quaternion::identity());
    // The car was held still for the swing; physics takes it again.
    if (vehicleView)
        if (auto* body = vehicleView->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
}
