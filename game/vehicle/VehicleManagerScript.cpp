/*
 * Awake creates the level's car from the stored choice and publishes it in statics that other
 * components read. With LevelMode 0 the car is in play at once; in other modes it stays inactive
 * until SetParkingLevelPosition places it. Both paths go through PutInPlay, which fills rigidbody,
 * so ResetVehicle refuses to act before then. lastpointPosition holds the place a reset returns
 * to, first set to the start of the course.
 */
#include "game/vehicle/VehicleManagerScript.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/camera/CameraFollow.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/GameManagerScript.h"
#include "game/menu/SoundManager.h"

engine::Ref<VehicleManagerScript> VehicleManagerScript::instance;
engine::Ref<engine::GameObject> VehicleManagerScript::SelectedCar;
engine::Ref<engine::Rigidbody> VehicleManagerScript::rigidbody;
engine::Ref<engine::Transform> VehicleManagerScript::lastpointPosition;

void VehicleManagerScript::Awake() {
    // A level scene starts with no car: statics left by the last level read as absent.
    rigidbody.reset();
    lastpointPosition.reset();

    selectedCarnum = ProfileKeys::CurrentVehicle.Get();
    // Guards the Cars index below: a stored 7 with five cars selects car 0. Only the member
    // changes, not the stored profile value. An empty list also ends at 0 and is caught separately
    // when the car is created.
    if (selectedCarnum < 0 || selectedCarnum >= static_cast<int>(Cars.size())) {
        engine::Debug::Log("VehicleManager: stored vehicle " + std::to_string(selectedCarnum) +
                           " is not among " + std::to_string(Cars.size()) + " level cars; car 0 drives");
        selectedCarnum = 0;
    }
    // Without a start marker the car appears at the manager's own position.
    const engine::Vector3 start = carStartPos ? carStartPos->position() : transform()->position();
    engine::GameObject* car = Cars.empty() ? nullptr
                                           : engine::Instantiate(Cars[selectedCarnum], start,
                                                                 engine::Quaternion::identity(), nullptr);
    // Set even when no car was created, so a car from an earlier level is not left selected.
    SelectedCar = car;
    instance = this;
    if (!car) {
        engine::Debug::LogWarning("VehicleManager: no level car template to create");
        return;
    }

    if (ProfileKeys::LevelMode.Get() != 0) {
        // Parking: slow and tight, and out of play until the course puts the car at its start.
        if (auto* controller = car->GetComponent<engine::VehicleController>()) {
            controller->settings.topSpeed = MaxSpeed;
            controller->settings.reverseTopSpeed = ReverseSpeed;
            controller->settings.steeringLock = MaxSteeringAngle;
        }
        // The driver takes the seat unseen, three times as fast, and shows once seated.
        if (auto* seating = car->GetComponent<CharacterSittingScript>())
            if (engine::GameObject* driver = seating->Driver.get()) {
                if (auto* animator = driver->GetComponentInChildren<engine::Animator>(true)) {
                    // Remembered so that ShowDriver can put the speed back to 1.
                    driverAnimator_ = animator;
                    animator->speed = kDriverAnimSpeed;
                }
                for (auto* mesh : driver->GetComponentsInChildren<engine::MeshRenderer>(true))
                    if (mesh->enabled()) {
                        // Only renderers that were enabled are hidden and listed, so ShowDriver
                        // does not reveal parts that were meant to stay off.
                        mesh->SetEnabled(false);
                        driverMeshes_.push_back(mesh);
                    }
            }
        // Scheduled on the manager rather than the car, which is deactivated on the next line.
        Invoke(&VehicleManagerScript::ShowDriver, kDriverDelay);
        car->SetActive(false);
    } else {
        PutInPlay();
        // The stunt start serves as the first reset point until another is stored.
        lastpointPosition = carStartPos;
    }
}

void VehicleManagerScript::OnDestroy() {
    // Another manager may have published itself already; its reference must survive this one's
    // destruction.
    if (instance.get() == this) instance.reset();
}

// The point where the car becomes drivable: rigidbody is published here and not in Awake, so a car
// waiting for its parking start cannot be reset. Does nothing without a car.
void VehicleManagerScript::PutInPlay() {
    engine::GameObject* car = SelectedCar.get();
    if (!car) return;
    car->SetActive(true);
    rigidbody = car->GetComponent<engine::Rigidbody>();
}

void VehicleManagerScript::ShowDriver() {
    for (auto& mesh : driverMeshes_)
        if (mesh) mesh->SetEnabled(true);
    // Emptied once shown, so a second call would have no renderers to touch.
    driverMeshes_.clear();
    if (driverAnimator_) driverAnimator_->speed = 1.0f;
    // The car may be gone by the time the delay ends, so it is looked up again.
    if (engine::GameObject* car = SelectedCar.get())
        if (auto* seating = car->GetComponent<CharacterSittingScript>()) seating->activeIk();
}

void VehicleManagerScript::SetParkingLevelPosition(engine::Transform* position) {
    engine::GameObject* car = SelectedCar.get();
    if (!position || !car) return;
    // The car is moved while still inactive on its first placement, so it comes into play already
    // at the start.
    car->transform()->SetPositionAndRotation(position->position(), position->rotation());
    // The camera takes the same pose as the car, so it does not begin the course from its old
    // place.
    if (GameManagerScript* controller = GameManagerScript::instance.get())
        if (engine::GameObject* cam = controller->myMainCamera.get())
            cam->transform()->SetPositionAndRotation(position->position(), position->rotation());
    PutInPlay();
    // Resets return to this course's start, not to the stunt start the parking course does not use.
    lastpointPosition = position;
}

// Puts the car back at the last checkpoint, at rest and upright. It needs a checkpoint, a body and
// a car; if one is missing it logs and leaves everything, including the time scale, unchanged.
void VehicleManagerScript::ResetVehicle() {
    engine::Transform* point = lastpointPosition.get();
    engine::Rigidbody* body = rigidbody.get();
    engine::GameObject* car = SelectedCar.get();
    if (!point || !body || !car) {
        engine::Debug::Log("VehicleManager: no checkpoint or car in play to reset to");
        return;
    }
    // A reset may be asked for while time is stopped, and the car must be able to move afterwards.
    engine::Time::SetTimeScale(1.0f);
    GameManagerScript* controller = GameManagerScript::instance.get();
    if (controller) controller->Fading();

    // Upright, facing the checkpoint's heading.
    const float yaw = point->eulerAngles().y;
    car->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    // Raised by kResetLift above the checkpoint, so the car settles down onto the ground.
    car->transform()->SetPosition(point->position() + engine::Vector3{0.0f, kResetLift, 0.0f});
    // Moving the transform does not stop the body: without this the car would keep the speed and
    // spin it had before the reset.
    body->SetVelocity({});
    body->SetAngularVelocity({});

    if (controller) {
        // Following and the on-screen controls are switched back on in case they were off when the
        // reset came; inactive children are searched too.
        if (engine::GameObject* cam = controller->myMainCamera.get())
            if (auto* follow = cam->GetComponentInChildren<CameraFollow>(true)) follow->SetEnabled(true);
        engine::SetActiveIfAlive(controller->Controls, true);
    }
    if (SoundManager* sound = SoundManager::instance.get())
        if (engine::AudioSource* music = sound->stuntmodeSound.get()) music->Play();
    engine::Time::SetTimeScale(1.0f);
}
