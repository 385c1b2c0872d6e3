/*
 * Throws the rider off a traffic bike once `driving` is cleared. Update then frees the rider's
 * bodies and colliders, pushes one body backwards, plays a cry if one is due, marks the bike
 * EmptyOn and lets go of the rider.
 */
#include "engine/traffic/BikeComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficVehicle.h"

namespace engine {

void BikeComponents::Awake() {
    if (!trafficVehicle) trafficVehicle = GetComponent<TrafficVehicle>();
}

void BikeComponents::Update() {
    GameObject* rider = driver.get();
    if (!rider || driving) return;
    // Must precede the push below, since a kinematic body does not respond to forces.
    for (Rigidbody* body : rider->GetComponentsInChildren<Rigidbody>(true)) body->SetIsKinematic(false);
    for (Collider* collider : rider->GetComponentsInChildren<Collider>(true)) collider->SetEnabled(true);
    if (Rigidbody* point = forcePoint.get())
        point->AddForce(point->transform()->forward() * -kThrowSpeed, ForceMode::VelocityChange);
    TrafficVehicle* vehicle = trafficVehicle.get();
    // Read before the status is overwritten below; afterwards the bike would look riderless and no
    // cry would play.
    bool riderless = vehicle && vehicle->status == TrafficStatus::EmptyOn;
    if (!riderless && !deathSoundClips.empty())
        if (AudioSource* voice = rider->GetComponentInChildren<AudioSource>())
            voice->PlayOneShot(deathSoundClips[Random::Range(0, static_cast<int>(deathSoundClips.size()))]);
    if (vehicle) vehicle->status = TrafficStatus::EmptyOn;
    Destroy(rider, kRiderLifetime);
    rider->transform()->SetParent(nullptr, true);
    // Emptying the reference makes the throw happen once per rider, as later frames return at the
    // top.
    driver.reset();
}

}  // namespace engine
