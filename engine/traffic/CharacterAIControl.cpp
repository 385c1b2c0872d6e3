/*
 * Moves a wandering walker through states held in waiting_, kerbStop_ and hasTarget_. Without a
 * target, Update samples one and sends the agent there; on arrival it pauses for a random time and
 * then picks again. While walking, it looks ahead for a road at intervals and may halt the agent
 * briefly before resuming the same walk.
 */
#include "engine/traffic/CharacterAIControl.h"

#include <cmath>

#include "engine/core/FramePhases.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
namespace {

constexpr int kTargetTries = 6;
constexpr float kArriveSlack = 0.6f;      // counts as arrived this close past the stopping distance, metres
constexpr float kKerbLookAhead = 1.6f;    // metres ahead of the feet
constexpr float kKerbCheckPeriod = 0.5f;  // seconds
constexpr float kKerbCooldown = 10.0f;    // seconds before the next kerb pause
constexpr int kRoadMask = 1 << NavMesh::kRoadArea;

}  // namespace

void CharacterAIControl::Awake() {
    agent_ = GetComponent<NavMeshAgent>();
    rng_.Seed(Random::NextBits());
}

void CharacterAIControl::OnEnable() {
    waiting_ = false;
    kerbStop_ = false;
    hasTarget_ = false;
}

void CharacterAIControl::OnDisable() {
    // Undo only what this control asked of the agent.
    NavMeshAgent* agent = agent_.get();
    // A kerb stop is made only while a target is set, so this return does not leave the agent
    // halted by one.
    if (!agent || !hasTarget_) return;
    if (kerbStop_) agent->isStopped = false;
    if (agent->enabled()) agent->ResetPath();
    hasTarget_ = false;
}

bool CharacterAIControl::PickTarget(NavMesh& mesh, NavMeshAgent& agent) {
    const Vector3 here = transform()->position();
    for (int i = 0; i < kTargetTries; ++i) {
        float angle = static_cast<float>(rng_.NextDouble()) * 2.0f * Mathf::PI;
        // Between 40% and 100% of wanderRadius, so 10 to 25 m at the default of 25.
        float reach = wanderRadius * (0.4f + 0.6f * static_cast<float>(rng_.NextDouble()));
        Vector3 probe = here + Vector3(std::cos(angle), 0, std::sin(angle)) * reach;
        NavHit hit;
        if (!mesh.SamplePosition(probe, 4.0f, areaMask, hit)) continue;
        agent.areaMask = areaMask;
        if (agent.SetDestination(hit.position)) {
            hasTarget_ = true;
            return true;
        }
    }
    return false;
}

void CharacterAIControl::Pause(NavMeshAgent& agent, float seconds, bool atKerb) {
    waiting_ = true;
    kerbStop_ = atKerb;
    resumeAt_ = Time::time() + seconds;
    // Only a kerb pause halts the agent, because it interrupts a walk that is to be resumed; the
    // other pauses begin with no target.
    if (atKerb) agent.isStopped = true;
}

// True when the ground just ahead meets a road while the feet are still well on the pavement.
bool CharacterAIControl::NearingKerb(const NavMesh& mesh, const NavMeshAgent& agent) const {
    Vector3 v = agent.velocity();
    v.y = 0;
    // The speed is squared: below 0.2 m/s there is no useful heading to look along.
    if (v.sqrMagnitude() < 0.04f) return false;
    const Vector3 here = transform()->position();
    NavHit ahead, under;
    if (!mesh.SamplePosition(here + v.normalized() * kKerbLookAhead, 1.0f, kRoadMask, ahead) ||
        ahead.distance > 0.3f)
        return false;
    // A road within 0.6 m of the feet means the walker is already at or on it, and it is not
    // halted there.
    return !mesh.SamplePosition(here, 1.0f, kRoadMask, under) || under.distance > 0.6f;
}

void CharacterAIControl::Update() {
    NavMeshAgent* agent = agent_.get();
    NavMesh* mesh = NavMesh::Current();
    if (!agent || !agent->isActiveAndEnabled() || !mesh) return;
    const double now = Time::time();
    // Most frames a walker waits or walks on, which costs less than timing it
    // would: the scope opens only for the frames that decide something.
    const bool walkingOn =
        hasTarget_ &&
        (agent->pathPending() ||
         (agent->hasPath() && agent->remainingDistance() > agent->stoppingDistance + kArriveSlack &&
          (now < nextKerbCheck_ || now < kerbCooldownUntil_)));
    if (waiting_ ? now < resumeAt_ : walkingOn) return;
    FramePhases::Scope phase(Phase::Traffic);
    if (waiting_) {
        waiting_ = false;
        if (kerbStop_) {
            kerbStop_ = false;
            agent->isStopped = false;
            // hasTarget_ is still set, so the agent carries on along its path and no new target is
            // picked.
            return;
        }
        PickTarget(*mesh, *agent);
        return;
    }
    if (!hasTarget_) {
        // When all tries fail, the longest pause keeps the walker from sampling the mesh again
        // every frame.
        if (!PickTarget(*mesh, *agent)) Pause(*agent, maxPause, false);
        return;
    }
    if (agent->pathPending()) return;
    // A lost path counts as arrival too, so the walker pauses and then chooses afresh.
    if (!agent->hasPath() || agent->remainingDistance() <= agent->stoppingDistance + kArriveSlack) {
        hasTarget_ = false;
        float lo = std::min(minPause, maxPause);
        Pause(*agent, lo + static_cast<float>(rng_.NextDouble()) * (maxPause - lo), false);
        return;
    }
    if (now >= nextKerbCheck_ && now >= kerbCooldownUntil_) {
        nextKerbCheck_ = now + kKerbCheckPeriod;
        if (NearingKerb(*mesh, *agent)) {
            // Counted from the halt: with a crossingPause of 1.5 s, about 8.5 s of walking remain
            // before another kerb can stop it.
            kerbCooldownUntil_ = now + kKerbCooldown;
            Pause(*agent, crossingPause, true);
        }
    }
}

}  // namespace engine
