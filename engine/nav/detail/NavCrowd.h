#pragma once
// The crowd simulation behind NavigationService: one Detour crowd on the
// current mesh, a slot per placed agent, and the per-frame exchange between
// agents' settings and transforms and the simulation. Rebuilt when the current
// mesh changes and grown (doubled) when full. Agents far from the viewer
// leave the crowd and walk the corners of a path of their own, which costs a
// few vector sums a frame instead of the crowd's steering and avoidance;
// they join it again when the viewer comes near.
#include <DetourCrowd.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine {
class NavMesh;
class NavMeshAgent;
}  // namespace engine

namespace engine::detail {

// Agents that are enabled, in the order they were enabled. Maintained by
// NavMeshAgent itself, so agents made before the service exists are found.
std::vector<Ref<NavMeshAgent>>& EnabledAgents();

inline constexpr float kMaxAgentRadius = 2.0f;  // metres

// The mesh point nearest `p` on `areaMask` within the snapping box (2 m
// sideways, 4 m up or down), as agents are placed and warped.
bool SnapToMesh(const NavMesh& mesh, const Vector3& p, int areaMask, Vector3& out);

class NavCrowd {
public:
    explicit NavCrowd(int initialCapacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Agents nearer than this to the viewer are in the crowd; those in it
    // leave beyond kLeaveReach (the gap keeps an agent at the edge from
    // changing every frame), metres.
    static constexpr float kCrowdReach = 45.0f;
    static constexpr float kLeaveReach = 55.0f;

    // One simulation step of `seconds` (none at 0) on the current mesh.
    // Without a viewer every agent is in the crowd.
    void Step(float seconds, const Vector3* viewer = nullptr);
    // Frees the simulation; every agent is placed again on the next step.
    void Release();
    // Agents on the mesh and simulated, in the crowd or walking their own path.
    int placedCount() const;
    int capacity() const { return capacity_; }

private:
    bool Create(NavMesh& mesh, int capacity);
    enum class Placement { Placed, OffMesh, Full };
    void Sync(NavMeshAgent& agent);
    Placement Place(NavMeshAgent& agent, const Vector3& carried = Vector3::zero());
    // Beyond the reach for its mode (ground distance), so it walks on its own.
    static bool FarFrom(const NavMeshAgent& agent, const Vector3& viewer);
    void Leave(NavMeshAgent& agent);
    void SyncWalker(NavMeshAgent& agent);
    void PlanRoute(NavMeshAgent& agent);
    void Walk(NavMeshAgent& agent, float seconds);
    void WriteTransform(NavMeshAgent& agent, float seconds);
    void Unplace(NavMeshAgent& agent);
    // The agent found no mesh within reach of `from`: it waits to be placed
    // again, with one warning in its life.
    static void MarkOffMesh(NavMeshAgent& agent, const Vector3& from);
    void Grow();
    void RequestTarget(NavMeshAgent& agent);
    void ReadBack(NavMeshAgent& agent, float seconds);
    int FilterSlot(int areaMask);
    void RefreshFilters();
    dtCrowdAgentParams ParamsOf(NavMeshAgent& agent);
    bool IsPlaced(const NavMeshAgent& agent) const;

    dtCrowd* crowd_ = nullptr;
    NavMesh* mesh_ = nullptr;  // valid while mesh_->serial() == meshSerial_ and it is current
    std::uint64_t meshSerial_ = 0;
    std::uint64_t costStamp_ = 0;
    std::uint64_t serial_ = 0;  // of this simulation; agents placed in an older one are re-placed
    int capacity_;
    std::vector<Ref<NavMeshAgent>> slots_;  // by crowd index
    std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterMasks_{};
    int filterCount_ = 0;
    bool warnedFilters_ = false;
};

}  // namespace engine::detail
