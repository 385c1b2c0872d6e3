#pragma once
// Walks its object over the current navigation mesh toward a destination,
// steering around other agents. Added by game code (pedestrians); the
// NavigationService moves every enabled agent once per frame, after
// LateUpdate, and writes the result to the transform (so colliders follow).
// Far from the viewer an agent follows its path without steering round the
// others, and takes up steering again as the viewer comes near.
// Settings below take effect at the next navigation update.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace detail {
class NavCrowd;
}

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;                 // top speed, metres per second
    float angularSpeed = 120.0f;        // turn rate toward the direction of travel, degrees per second
    float acceleration = 8.0f;          // speeding up and braking, metres per second squared
    float stoppingDistance = 0.0f;      // brakes once the path left is this short, metres
    float radius = 0.4f;                // for keeping apart from other agents, metres (at most 2)
    float height = 1.8f;                // metres
    int areaMask = NavMesh::kAllAreas;  // areas it may walk on (1 << area each)
    bool updatePosition = true;         // the transform follows the agent
    bool updateRotation = true;         // the transform turns (yaw only) toward the direction of travel
    bool isStopped = false;             // brakes and holds while true, keeping the destination

    // Asks for a path to `target`. Cheap to call every frame: an unchanged target
    // costs nothing and a changed one is planned once, in the next update. False
    // when the agent is not enabled.
    bool SetDestination(const Vector3& target);
    // Moves the agent to the mesh point nearest `position` at once, dropping its
    // velocity but keeping its destination. False when no mesh of its areas is
    // within 2 m sideways and 4 m up or down (enabling snaps the same way).
    bool Warp(const Vector3& position);
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    // A path from the agent's position to `target` over its areas, without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    const Vector3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pending_; }
    NavPathStatus pathStatus() const { return status_; }
    // Along the path to the destination, metres. Beyond the next few corners
    // it counts the straight line, so it can read short on a winding path.
    float remainingDistance() const { return remaining_; }
    Vector3 velocity() const { return velocity_; }  // metres per second
    // The simulated position; equals the transform's while updatePosition is on.
    Vector3 nextPosition() const { return simPosition_; }
    // False until the agent stands on the mesh (no mesh near, or none current).
    bool onMesh() const { return onMesh_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::NavCrowd;

    // Crowd slot; valid while crowdSerial_ matches the crowd's.
    int crowdIndex_ = -1;
    std::uint64_t crowdSerial_ = 0;
    bool needsPlacement_ = true;  // (re)add at the transform or warp position
    bool warnedOffMesh_ = false;
    bool warnedDisabled_ = false;

    Vector3 destination_;
    Vector3 target_;  // destination snapped onto the mesh
    bool hasDestination_ = false;
    bool destinationDirty_ = false;
    bool resetRequested_ = false;
    bool arrived_ = false;
    bool stoppedApplied_ = false;

    bool hasPath_ = false;
    bool pending_ = false;
    NavPathStatus status_ = NavPathStatus::Invalid;
    float remaining_ = 0;
    Vector3 velocity_;
    Vector3 simPosition_;
    bool onMesh_ = false;

    // Far from the viewer: out of the crowd, walking the corners of its own path.
    bool walking_ = false;
    std::vector<Vector3> route_;  // corners of the path, start first
    size_t routeNext_ = 0;        // the corner it walks toward
    float walkSpeed_ = 0;         // metres per second along the route

    // What the transform held after the last write, to tell game code's moves apart.
    Vector3 lastWritten_;
    unsigned long long lastStamp_ = ~0ull;
    float writtenYaw_ = 0;                 // its heading after the navigation's last write, degrees
    unsigned long long yawStamp_ = ~0ull;  // the transform's stamp then: while it holds, so does the heading

    // Crowd parameters last applied, to notice changes.
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    int appliedMask_ = 0;
};

}  // namespace engine
