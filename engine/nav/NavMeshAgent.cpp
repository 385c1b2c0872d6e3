#include "engine/nav/NavMeshAgent.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/detail/NavCrowd.h"

namespace engine {

namespace detail {
std::vector<Ref<NavMeshAgent>>& EnabledAgents() {
    static std::vector<Ref<NavMeshAgent>> agents;
    return agents;
}
}  // namespace detail

namespace {

bool Snap(const Vector3& p, int areaMask, Vector3& out) {
    NavMesh* mesh = NavMesh::Current();
    return mesh && detail::SnapToMesh(*mesh, p, areaMask, out);
}

}  // namespace

void NavMeshAgent::OnEnable() {
    auto& agents = detail::EnabledAgents();
    // Drop handles of agents destroyed without a disable (none should be), then enrol.
    std::erase_if(agents, [this](const Ref<NavMeshAgent>& r) { return !r || r.get() == this; });
    agents.push_back(Ref<NavMeshAgent>(this));
    needsPlacement_ = true;
    warnedOffMesh_ = false;
    warnedDisabled_ = false;
    // Onto the mesh at once, so code running later this frame sees the real position.
    simPosition_ = transform()->position();
    Vector3 snapped;
    if (Snap(simPosition_, areaMask, snapped)) {
        simPosition_ = snapped;
        if (updatePosition) transform()->SetPosition(snapped);
    }
}

void NavMeshAgent::OnDisable() {
    auto& agents = detail::EnabledAgents();
    std::erase_if(agents, [this](const Ref<NavMeshAgent>& r) { return !r || r.get() == this; });
    // The crowd frees the slot on its next step; until then nothing moves this agent.
    velocity_ = Vector3::zero();
    onMesh_ = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) {
        if (!warnedDisabled_)
            Debug::LogWarning("nav: SetDestination on the disabled agent '" + gameObject()->name() + "'");
        warnedDisabled_ = true;
        return false;
    }
    if (hasDestination_ && (target - destination_).sqrMagnitude() < 1e-6f) return true;
    destination_ = target;
    hasDestination_ = true;
    destinationDirty_ = true;
    resetRequested_ = false;
    // Planned in the next update; until then the path is pending, not arrived.
    pending_ = true;
    arrived_ = false;
    remaining_ = Vector3::Distance(simPosition_, target);
    return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    Vector3 snapped;
    if (!Snap(position, areaMask, snapped)) return false;
    if (updatePosition) transform()->SetPosition(snapped);
    simPosition_ = snapped;
    velocity_ = Vector3::zero();
    needsPlacement_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    destinationDirty_ = false;
    arrived_ = false;
    hasPath_ = false;
    pending_ = false;
    status_ = NavPathStatus::Invalid;
    remaining_ = 0;
    resetRequested_ = true;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    NavMesh* mesh = NavMesh::Current();
    if (!mesh) {
        path.Clear();
        return false;
    }
    return mesh->CalculatePath(updatePosition ? transform()->position() : simPosition_, target, areaMask,
                               path);
}

}  // namespace engine
