#pragma once
// A boost pad of a stunt course: the level car driving in fires the nitro for
// 3 s without the button, then the pad noses the car back toward level flight
// for 4 s, switches itself off and comes back 2 s later. Placed on the course
// by the course builder; runs on trigger entry and every frame while levelling.
#include "engine/core/Component.h"

class AutoNitro : public engine::Component {
public:
    engine::Ref<engine::GameObject> Player;     // the level car, taken on contact
    engine::Ref<engine::GameObject> NosObject;  // optional pad decoration, hidden on use
    bool movetoFinalPoint = false;              // pitch levelling is on
    float charAngle = 0.0f;                     // the car's pitch, degrees in -180..180

    static constexpr float kBoostSeconds = 3.0f;  // the boost, as a 1 s and a 2 s wait
    static constexpr float kLevelSeconds = 4.0f;
    static constexpr float kReactivateDelay = 2.0f;

    void OnTriggerEnter(engine::Collider* other) override;
    void Update() override;
    // Shows the pad again after its use.
    void ActiveAgain();

private:
    engine::Routine Boost();
    // One use at a time: a car touches the pad with several of its colliders.
    bool inUse_ = false;
};
