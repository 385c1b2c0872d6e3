#pragma once
// Wandering for a walker with a NavMeshAgent: picks reachable targets on the
// walkable area around itself, pauses between walks and briefly before it
// steps toward a road. On for traffic-kit pedestrians; customers carry it
// switched off until the game lets them walk away. Runs every frame.
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;

class CharacterAIControl : public Component {
public:
    float wanderRadius = 25.0f;  // metres from where it stands
    float minPause = 0.5f;       // seconds between walks
    float maxPause = 3.0f;       // seconds
    float crossingPause = 1.5f;  // seconds at a kerb before crossing
    int areaMask = 1 << NavMesh::kWalkableArea;

    bool waiting() const { return waiting_; }
    bool hasTarget() const { return hasTarget_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool PickTarget(NavMesh& mesh, NavMeshAgent& agent);
    void Pause(NavMeshAgent& agent, float seconds, bool atKerb);
    bool NearingKerb(const NavMesh& mesh, const NavMeshAgent& agent) const;

    Ref<NavMeshAgent> agent_;
    RandomStream rng_;
    double resumeAt_ = 0;
    double nextKerbCheck_ = 0;
    double kerbCooldownUntil_ = 0;
    bool waiting_ = false;
    bool kerbStop_ = false;
    bool hasTarget_ = false;
};

}  // namespace engine
