#pragma once
// Drives a walking character from its NavMeshAgent: lets the agent move and
// turn the body, and sets the Animator's "walk" bool from the agent's speed.
// On for traffic-kit pedestrians; customers carry it switched off until the
// game lets them walk away. Walkers with it enabled are obstacles to traffic.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class NavMeshAgent;
class Animator;

class ThirdPersonCharacter : public Component {
public:
    float walkSpeed = 0.0f;       // agent top speed while walking, metres per second; 0 keeps the agent's
    float walkThreshold = 0.15f;  // speeds above this play "walk", metres per second

    bool walking() const { return walking_; }

    // Every enabled character (for traffic to stop for).
    static const std::vector<ThirdPersonCharacter*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<NavMeshAgent> agent_;
    Ref<Animator> animator_;
    bool walking_ = false;
    bool animatorSynced_ = false;
};

}  // namespace engine
