/*
 * Runs one of three camera modes per frame, giving it the camera transform, the target and a
 * world-space aim offset. OnEnable has to come first: it fills the mode list, prepares the modes
 * and resolves the target. After that LateUpdate picks up a changed target, refreshes the offset,
 * reads the keys, carries out a switch and updates the current mode, in that order. Keys and
 * scripts only write `mode`; its difference from m_prevMode is what triggers the switch.
 */
#include "game/camera/VehicleCameraControllerNew.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleEngineSound.h"
#include "engine/vehicle/VehicleViewConfig.h"

VehicleCameraControllerNew::VehicleCameraControllerNew() {
    // Each listed mode's own key, in list order; a scene may choose others.
    attachTo.hotKey = "1";
    smoothFollow.hotKey = "2";
    mouseOrbit.hotKey = "3";
}

void VehicleCameraControllerNew::OnEnable() {
    engine::Transform& cam = *transform();
    m_cameraModes = {&attachTo, &smoothFollow, &mouseOrbit};
    for (engine::VehicleCameraMode* m :
         {static_cast<engine::VehicleCameraMode*>(&attachTo),
          static_cast<engine::VehicleCameraMode*>(&smoothFollow),
          static_cast<engine::VehicleCameraMode*>(&mouseOrbit),
          static_cast<engine::VehicleCameraMode*>(&lookAt), static_cast<engine::VehicleCameraMode*>(&free)}) {
        m->controller = this;
        // The collision settings are copied before Initialize, so a later change to the
        // controller's own fields reaches the modes only at the next enabling.
        m->cameraCollisions = cameraCollisions;
        m->collisionMask = collisionMask;
        m->Initialize(cam);
    }
    if (mode < 0 || mode >= static_cast<int>(m_cameraModes.size())) {
        engine::Debug::LogWarning("VehicleCameraControllerNew: mode " + std::to_string(mode) +
                                  " is not in the list; using the chase view");
        mode = 1;
    }
    AcquireTarget();
    UpdateOffset();
    // Remembered after AcquireTarget, which may have swapped the target for its look-at point; the
    // value from before the swap would look like a new target in the next LateUpdate.
    m_prevTarget = target;
    Current()->OnEnable(cam, target.get(), m_targetOffset);
    Current()->Reset(cam, target.get(), m_targetOffset);
    m_prevMode = mode;
}

void VehicleCameraControllerNew::OnDisable() {
    if (engine::VehicleCameraMode* m = Current()) m->OnDisable(*transform(), target.get(), m_targetOffset);
}

// Gives null for an index outside the list, which includes any index before OnEnable has filled
// it; callers test for that or make sure of `mode` first.
engine::VehicleCameraMode* VehicleCameraControllerNew::Current() const {
    if (mode < 0 || mode >= static_cast<int>(m_cameraModes.size())) return nullptr;
    return m_cameraModes[static_cast<std::size_t>(mode)];
}

// Resolves a newly set target: swaps in the look-at point, passes the view configuration to the
// modes, caches the body with its centre of mass, then resets the view. The centre is read only
// here, so a body whose centre moves later keeps the old aim until the target is acquired again.
void VehicleCameraControllerNew::AcquireTarget() {
    if (target) {
        if (auto* view = target->gameObject()->GetComponent<engine::VehicleViewConfig>()) {
            if (view->lookAtPoint) target = view->lookAtPoint;
            SetViewConfig(view);
        }
    }
    // Looked up after the swap above, so a look-at point whose object has no Rigidbody gives a
    // null body and a zero offset.
    engine::Rigidbody* body =
        followCenterOfMass && target ? target->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    m_targetRigidbody = body;
    m_localTargetOffset = body ? body->centerOfMass() : engine::Vector3::zero();
    ResetCamera();
}

// Redone every frame because the centre of mass is kept in the target's space and its world
// direction turns with the car.
void VehicleCameraControllerNew::UpdateOffset() {
    m_targetOffset = followCenterOfMass && m_targetRigidbody && target
                         ? target->TransformDirection(m_localTargetOffset)
                         : engine::Vector3::zero();
}

void VehicleCameraControllerNew::SetViewConfig(engine::VehicleViewConfig* viewConfig) {
    for (engine::VehicleCameraMode* m : m_cameraModes) m->SetViewConfig(viewConfig);
}

void VehicleCameraControllerNew::LateUpdate() {
    engine::Transform& cam = *transform();
    if (target.get() != m_prevTarget.get()) {
        AcquireTarget();
        m_prevTarget = target;
    }
    UpdateOffset();
    if (engine::VirtualInput::GetButtonDown("Camera") || engine::Input::GetKeyDown(changeCameraKey)) {
        NextCameraMode();
    } else {
        // Hot keys count only in frames without a change-camera press. An empty hotKey switches
        // its mode off the keyboard, and if two pressed keys match, the later list entry wins.
        for (std::size_t i = 0; i < m_cameraModes.size(); ++i) {
            const std::string& key = m_cameraModes[i]->hotKey;
            if (!key.empty() && engine::Input::GetKeyDown(key)) mode = static_cast<int>(i);
        }
    }
    if (!Current()) {  // set out of the list by a script: stay with the last mode
        mode = m_prevMode;
    }
    // The old mode is closed before the new one is enabled and reset, and the new one is updated
    // in this same frame. m_prevMode is a valid index here because it is only ever set from a
    // checked `mode`.
    if (mode != m_prevMode) {
        m_cameraModes[static_cast<std::size_t>(m_prevMode)]->OnDisable(cam, target.get(), m_targetOffset);
        Current()->OnEnable(cam, target.get(), m_targetOffset);
        Current()->Reset(cam, target.get(), m_targetOffset);
        m_prevMode = mode;
    }
    const float dt = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    Current()->Update(cam, target.get(), m_targetOffset, dt);
}

void VehicleCameraControllerNew::NextCameraMode() {
    if (!isActiveAndEnabled()) return;
    // With three modes, 2 goes to (2 + 1) % 3 = 0, the inside view. Only the index changes here;
    // LateUpdate does the actual switch.
    mode = (mode + 1) % static_cast<int>(m_cameraModes.size());
    if (mode == 0)
        SetAudioToInsideAmbience();
    else
        SetAudioToOutsideAmbience();
}

void VehicleCameraControllerNew::ResetCamera() {
    if (!isActiveAndEnabled()) return;
    if (engine::VehicleCameraMode* m = Current()) m->Reset(*transform(), target.get(), m_targetOffset);
}

void VehicleCameraControllerNew::SetAudioToInsideAmbience() {
    if (VehicleAudioController) engine::AudioListener::SetVolume(kInsideVolume);
}

void VehicleCameraControllerNew::SetAudioToOutsideAmbience() {
    if (VehicleAudioController) engine::AudioListener::SetVolume(kOutsideVolume);
}
