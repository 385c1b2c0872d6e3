#pragma once
// The rider handling of a traffic bike: while `driving` is false and a rider is
// aboard, the rider is thrown off as a rag doll, cries out (unless the bike was
// riderless), and is removed 10 s later. Built into bike templates; checks every frame.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Rigidbody;
class TrafficVehicle;

class BikeComponents : public Component {
public:
    Ref<GameObject> driver;  // the rider
    std::vector<AudioClipPtr> deathSoundClips;
    bool driving = true;                 // cleared by a crash
    Ref<Rigidbody> forcePoint;           // the rider body thrown back
    Ref<TrafficVehicle> trafficVehicle;  // the bike's own traffic component
    Ref<GameObject> player;
    Ref<GameObject> handleTrigger;
    Ref<Transform> sitPoint;
    float Angle = 20.0f;    // camera view kept for the kit, degrees
    float distance = 5.0f;  // metres
    float height = 1.0f;    // metres

    static constexpr float kThrowSpeed = 40.0f;     // velocity change given to forcePoint, m/s
    static constexpr float kRiderLifetime = 10.0f;  // seconds from the crash to removal

    void Awake() override;
    void Update() override;
};

}  // namespace engine
