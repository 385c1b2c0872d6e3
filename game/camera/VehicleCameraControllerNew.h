#pragma once
// A vehicle camera that switches between three of the vehicle package's
// camera modes: the driver's inside view, the chase view and the orbit (in
// that order; the look-at and free modes exist but are not in the list). It
// aims at the car's look-at point from its view configuration (or the target
// itself, at its centre of mass when it has a body), advances the modes on
// real time so slow motion and pause leave the camera moving, and turns the
// sound down inside the car. On the camera object; runs in LateUpdate.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/vehicle/VehicleCameraAttachTo.h"
#include "engine/vehicle/VehicleCameraFree.h"
#include "engine/vehicle/VehicleCameraLookAt.h"
#include "engine/vehicle/VehicleCameraMouseOrbit.h"
#include "engine/vehicle/VehicleCameraSmoothFollow.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
class VehicleEngineSound;
class VehicleViewConfig;
}  // namespace engine

class VehicleCameraControllerNew : public engine::Component {
public:
    static constexpr float kInsideVolume = 0.25f;  // master volume in the driver's view
    static constexpr float kOutsideVolume = 1.0f;

    int mode = 1;                           // index into the mode list: 0 inside, 1 chase, 2 orbit
    engine::Ref<engine::Transform> target;  // what to view; becomes the car's look-at point
    bool followCenterOfMass = true;
    bool useUnscaledTime = true;
    bool cameraCollisions = true;
    int collisionMask = ~(1 << 2);  // every layer but 2
    std::string changeCameraKey = "C";

    engine::VehicleCameraAttachTo attachTo;
    engine::VehicleCameraSmoothFollow smoothFollow;
    engine::VehicleCameraMouseOrbit mouseOrbit;
    engine::VehicleCameraLookAt lookAt;
    engine::VehicleCameraFree free;

    // Scene references carried for the menus and the sound.
    bool isMenu = false;
    engine::Ref<engine::GameObject> CurrentBus;
    engine::Ref<engine::VehicleEngineSound>
        VehicleAudioController;  // the volume follows the view only with one

    VehicleCameraControllerNew();

    // The camera button: the next mode in the list, wrapping round.
    void NextCameraMode();
    // Snaps the current mode back to its start placement.
    void ResetCamera();
    void SetAudioToInsideAmbience();
    void SetAudioToOutsideAmbience();
    // Hands a view configuration to every listed mode.
    void SetViewConfig(engine::VehicleViewConfig* viewConfig);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    const std::vector<engine::VehicleCameraMode*>& cameraModes() const { return m_cameraModes; }

private:
    void AcquireTarget();
    void UpdateOffset();
    engine::VehicleCameraMode* Current() const;

    int m_prevMode = 1;
    std::vector<engine::VehicleCameraMode*> m_cameraModes;
    engine::Ref<engine::Transform> m_prevTarget;
    engine::Ref<engine::Rigidbody> m_targetRigidbody;
    engine::Vector3 m_localTargetOffset;  // centre of mass, in the target's space
    engine::Vector3 m_targetOffset;       // the same in world directions
};
