#include "engine/traffic/ThirdPersonCharacter.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/FramePhases.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
namespace {
std::vector<ThirdPersonCharacter*> g_characters;
}

const std::vector<ThirdPersonCharacter*>& ThirdPersonCharacter::All() { return g_characters; }

void ThirdPersonCharacter::Awake() {
    agent_ = GetComponent<NavMeshAgent>();
    animator_ = GetComponentInChildren<Animator>(true);
}

void ThirdPersonCharacter::OnEnable() {
    g_characters.push_back(this);
    animatorSynced_ = false;
    if (!agent_) agent_ = GetComponent<NavMeshAgent>();
    if (!animator_) animator_ = GetComponentInChildren<Animator>(true);
    if (NavMeshAgent* agent = agent_.get()) {
        // The agent carries the body; the character only turns it into animation.
        agent->updatePosition = true;
        agent->updateRotation = true;
        if (walkSpeed > 0) agent->speed = walkSpeed;
    }
}

void ThirdPersonCharacter::OnDisable() { std::erase(g_characters, this); }

// The common frame changes nothing and costs less than timing it would, so
// only a change of pose is charged to traffic.
void ThirdPersonCharacter::Update() {
    NavMeshAgent* agent = agent_.get();
    bool walking = false;
    if (agent && agent->isActiveAndEnabled() && !agent->isStopped) {
        Vector3 v = agent->velocity();
        v.y = 0;
        walking = v.magnitude() > walkThreshold;
    }
    if (walking == walking_ && animatorSynced_) return;
    FramePhases::Scope phase(Phase::Traffic);
    walking_ = walking;
    if (Animator* animator = animator_.get()) {
        animator->SetBool("walk", walking);
        animatorSynced_ = true;
    }
}

}  // namespace engine
