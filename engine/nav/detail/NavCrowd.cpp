/*
 * Moves agents over the current mesh in two ways: those near the viewer through a Detour crowd,
 * those far away along routes of their own. Step first matches the crowd to the mesh and frees
 * dead slots, then picks each agent's way and takes in what game code changed (Sync or
 * SyncWalker), updates the crowd, and last writes the results back (ReadBack or Walk). An agent
 * stores its slot index and the crowd's serial while slots_ points back at the agent, and both
 * must agree. Changes wait in flags such as destinationDirty_ and needsPlacement_ until a sync can
 * act on them.
 */
#include "engine/nav/detail/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavMeshImpl.h"

namespace engine::detail {

namespace {

// Counts up from 1 and is not reset, so 0 can stand for no crowd and a serial kept from an earlier
// crowd does not match a later one.
std::uint64_t g_nextCrowdSerial = 1;

// An agent is at its destination once this close beyond its stopping distance, metres.
constexpr float kArriveSlack = 0.01f;
// Below this speed the agent keeps its heading, metres per second.
constexpr float kTurnMinSpeed = 0.1f;
// A turn smaller than this is not written to the transform, degrees.
constexpr float kTurnMinDegrees = 0.01f;
const float kZero[3] = {0, 0, 0};

// Detour reads three floats from this pointer, so x, y and z must stay adjacent and in this order
// in Vector3.
const float* F(const Vector3& v) { return &v.x; }
Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

// The finite test comes first because clamp would let NaN through. A speed of -2 becomes 0, while
// NaN becomes the fallback.
float Sanitised(float v, float fallback, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Adds up the agent's way over the corners the crowd knows. With 2 m to the first corner, 3 m on
// to the second and the target 10 m beyond that, the result is 15 m; if the second corner is
// flagged as the path's end it is 5 m.
float RemainingAlongCorners(const dtCrowdAgent& ag, const Vector3& target) {
    if (ag.ncorners == 0) return dtVdist(ag.npos, F(target));
    float d = dtVdist(ag.npos, &ag.cornerVerts[0]);
    for (int i = 1; i < ag.ncorners; ++i) d += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    // The crowd keeps only the next few corners; the rest counts as a straight line.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(&ag.cornerVerts[(ag.ncorners - 1) * 3], F(target));
    return d;
}

}  // namespace

// Returns false and leaves out untouched when the mask is empty, a coordinate is not finite or no
// allowed polygon lies within the search box.
bool SnapToMesh(const NavMesh& mesh, const Vector3& p, int areaMask, Vector3& out) {
    if (areaMask == 0 || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    const dtQueryFilter filter = mesh.impl().MakeFilter(areaMask);
    dtPolyRef ref = 0;
    float pt[3];
    mesh.impl().query->findNearestPoly(F(p), kSnapExtents, &filter, &ref, pt);
    if (!ref) return false;
    out = V(pt);
    return true;
}

NavCrowd::NavCrowd(int initialCapacity) : capacity_(std::max(1, initialCapacity)) {}

NavCrowd::~NavCrowd() { Release(); }

// May be called again or before any Create, since dtFreeCrowd accepts null. Agents are not told:
// IsPlaced turns false for them because crowd_ is null. capacity_ is kept, so the next crowd
// starts at the size already reached.
void NavCrowd::Release() {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_ = nullptr;
    meshSerial_ = 0;
    slots_.clear();
    serial_ = 0;
}

// Starts by releasing the old crowd, so every agent loses its slot and has to be placed again.
// capacity_ changes only on success.
bool NavCrowd::Create(NavMesh& mesh, int capacity) {
    Release();
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh.impl().mesh)) {
        Debug::LogError("nav: could not set up a crowd of " + std::to_string(capacity) + " agents");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return false;
    }
    mesh_ = &mesh;
    // Step compares this serial and not the address, since a new mesh may be allocated where a
    // freed one stood.
    meshSerial_ = mesh.serial();
    serial_ = g_nextCrowdSerial++;
    capacity_ = capacity;
    slots_.assign(static_cast<size_t>(capacity), Ref<NavMeshAgent>());
    // One avoidance set-up for everyone: a few dozen velocity samples per agent,
    // enough for pavements without the cost of the finest search.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    // Slot 0 accepts every area and is the one FilterSlot falls back on. The other slots are
    // handed out afresh for each new crowd.
    filterMasks_[0] = NavMesh::kAllAreas;
    filterCount_ = 1;
    RefreshFilters();
    return true;
}

// Refills the filters in place, so slot numbers already given to agents stay valid. Step calls it
// when the mesh's cost stamp has moved.
void NavCrowd::RefreshFilters() {
    for (int i = 0; i < filterCount_; ++i)
        mesh_->impl().FillFilter(*crowd_->getEditableFilter(i), filterMasks_[static_cast<size_t>(i)]);
    costStamp_ = mesh_->costStamp();
}

// Agents with the same mask share a slot. A slot stays taken until the crowd is replaced, even
// when no agent uses its mask any longer.
int NavCrowd::FilterSlot(int areaMask) {
    for (int i = 0; i < filterCount_; ++i)
        if (filterMasks_[static_cast<size_t>(i)] == areaMask) return i;
    if (filterCount_ == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!warnedFilters_)
            Debug::LogWarning("nav: more than 16 different agent area masks; the rest walk on every area");
        warnedFilters_ = true;
        return 0;
    }
    const int slot = filterCount_++;
    filterMasks_[static_cast<size_t>(slot)] = areaMask;
    mesh_->impl().FillFilter(*crowd_->getEditableFilter(slot), areaMask);
    return slot;
}

// Turns the agent's public settings into crowd parameters and reserves a filter slot for its mask,
// so it needs a live crowd.
dtCrowdAgentParams NavCrowd::ParamsOf(NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = Sanitised(a.radius, 0.4f, 0.05f, kMaxAgentRadius);
    p.height = Sanitised(a.height, 1.8f, 0.1f, 100.0f);
    p.maxAcceleration = Sanitised(a.acceleration, 8.0f, 0.0f, 1000.0f);
    p.maxSpeed = Sanitised(a.speed, 3.5f, 0.0f, 1000.0f);
    // Both ranges grow with the radius: 0.4 m gives 4.8 m for neighbours and walls and 12 m for
    // path shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    p.queryFilterType = static_cast<unsigned char>(FilterSlot(a.areaMask));
    // Notes the raw settings, not the clamped ones, because Sync compares against the raw fields.
    // A speed of 2000 runs as 1000; noting 1000 would look like a change on every step.
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.appliedMask_ = a.areaMask;
    return p;
}

bool NavCrowd::IsPlaced(const NavMeshAgent& a) const {
    // The slot must still be this agent's: a freed slot may already hold another.
    return crowd_ && a.crowdSerial_ == serial_ && a.crowdIndex_ >= 0 && a.crowdIndex_ < capacity_ &&
           slots_[static_cast<size_t>(a.crowdIndex_)].get() == &a;
}

// Walkers give up their slot in Leave, so the two loops count no agent twice.
int NavCrowd::placedCount() const {
    int n = 0;
    for (const auto& s : slots_)
        if (s) ++n;
    for (const auto& r : EnabledAgents())
        if (const NavMeshAgent* a = r.get(); a && a->walking_ && a->onMesh_) ++n;
    return n;
}

void NavCrowd::Step(float seconds, const Vector3* viewer) {
    NavMesh* mesh = NavMesh::Current();
    if (!mesh) {
        if (crowd_) {
            // Clearing onMesh_ makes walkers snap to the mesh again once there is one; crowd
            // agents are placed anew because their slots are gone.
            Release();
            for (auto& r : EnabledAgents())
                if (NavMeshAgent* a = r.get()) a->onMesh_ = false;
        }
        return;
    }
    if ((!crowd_ || meshSerial_ != mesh->serial()) && !Create(*mesh, capacity_)) return;
    if (costStamp_ != mesh->costStamp()) RefreshFilters();

    // Slots of agents that were disabled or destroyed since the last step.
    for (size_t i = 0; i < slots_.size(); ++i) {
        NavMeshAgent* a = slots_[i].get();
        // get() is null both for an empty slot and for one whose agent was destroyed. Only the
        // second still holds a crowd agent that has to be removed, and rawSlot() tells them apart.
        if (!slots_[i].rawSlot()) continue;
        if (!a || !a->isActiveAndEnabled() || a->crowdIndex_ != static_cast<int>(i) ||
            a->crowdSerial_ != serial_) {
            crowd_->removeAgent(static_cast<int>(i));
            slots_[i].reset();
            // The index is cleared only if it still names this slot; otherwise it belongs to
            // another placement and must stay.
            if (a && a->crowdIndex_ == static_cast<int>(i)) a->crowdIndex_ = -1;
        }
    }

    // Game code runs in none of the calls below, so the list cannot change under us.
    std::vector<Ref<NavMeshAgent>>& agents = EnabledAgents();
    for (size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* a = agents[i].get();
        if (!a) continue;
        // Without a viewer nobody walks, and agents that were walking return to the crowd in this
        // pass.
        const bool walk = viewer && FarFrom(*a, *viewer);
        if (walk && !a->walking_) {
            Leave(*a);
        } else if (!walk && a->walking_) {
            a->walking_ = false;
            a->needsPlacement_ = true;  // into the crowd where it stands, moving as it was
        }
        if (a->walking_)
            SyncWalker(*a);
        else
            Sync(*a);
    }
    // Runs after all agents are synced, so they avoid each other from up-to-date positions and
    // targets. With zero time, as in a pause, the simulation rests but requests and poses are
    // still passed on.
    if (seconds > 0) crowd_->update(seconds, nullptr);
    for (size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* a = agents[i].get();
        if (!a) continue;
        if (a->walking_)
            Walk(*a, seconds);
        else if (IsPlaced(*a))
            ReadBack(*a, seconds);
    }
}

// Brings the crowd's copy of the agent up to date. Placement comes first because the later steps
// need a valid slot; then settings, reset, stop and target follow in that order.
void NavCrowd::Sync(NavMeshAgent& a) {
    Transform* t = a.transform();
    if (IsPlaced(a) && a.updatePosition && t->changeStamp() != a.lastStamp_) {
        // Game code moved the object: carry the agent along (a rotation alone is not a move).
        if ((t->position() - a.lastWritten_).sqrMagnitude() > 1e-6f)
            a.needsPlacement_ = true;
        else
            a.lastStamp_ = t->changeStamp();
    }
    if (!IsPlaced(a) || a.needsPlacement_) {
        // An agent coming back from its own path keeps its pace; any other placement starts at rest.
        const Vector3 carried = a.onMesh_ && !IsPlaced(a) && a.walkSpeed_ > 0 ? a.velocity_ : Vector3::zero();
        // Cleared once used, so that a later placement does not mistake it for the pace of a
        // returning walker.
        a.walkSpeed_ = 0;
        Placement placed = Place(a, carried);
        if (placed == Placement::Full) {
            Grow();  // places every enabled agent again, this one included
            placed = IsPlaced(a) ? Placement::Placed : Placement::OffMesh;
        }
        // Off the mesh needsPlacement_ stays set, so the next step tries again. Pending reset,
        // stop and destination requests wait until then.
        if (placed != Placement::Placed) return;
    }
    const int idx = a.crowdIndex_;
    if (a.speed != a.appliedSpeed_ || a.acceleration != a.appliedAcceleration_ ||
        a.radius != a.appliedRadius_ || a.height != a.appliedHeight_ || a.areaMask != a.appliedMask_) {
        const dtCrowdAgentParams p = ParamsOf(a);
        crowd_->updateAgentParameters(idx, &p);
        if (a.hasDestination_ && !a.arrived_) a.destinationDirty_ = true;  // the areas may have changed
    }
    // A reset has to come before the new target below; the other way round it would cancel a
    // destination set in the same frame.
    if (a.resetRequested_) {
        a.resetRequested_ = false;
        crowd_->resetMoveTarget(idx);
    }
    // The stop is sent once. It replaces the crowd's move target, which is why resuming has to ask
    // for the destination again. A destination set meanwhile stays dirty until the agent is
    // released.
    if (a.isStopped) {
        if (!a.stoppedApplied_) {
            crowd_->requestMoveVelocity(idx, kZero);
            a.stoppedApplied_ = true;
        }
        return;
    }
    if (a.stoppedApplied_) {
        a.stoppedApplied_ = false;
        if (a.hasDestination_ && !a.arrived_) a.destinationDirty_ = true;
    }
    if (a.destinationDirty_) RequestTarget(a);
}

// Gives the agent a slot at the nearest allowed point, first freeing the one it holds. ParamsOf
// must run before the search, because it chooses the filter the search uses.
NavCrowd::Placement NavCrowd::Place(NavMeshAgent& a, const Vector3& carried) {
    Unplace(a);
    Transform* t = a.transform();
    // With updatePosition off the transform belongs to game code, so the simulated position is the
    // one to continue from.
    const Vector3 from = a.updatePosition ? t->position() : a.simPosition_;
    const dtCrowdAgentParams params = ParamsOf(a);
    dtPolyRef ref = 0;
    float pt[3];
    crowd_->getNavMeshQuery()->findNearestPoly(F(from), kSnapExtents,
                                               crowd_->getFilter(params.queryFilterType), &ref, pt);
    if (!ref) {
        MarkOffMesh(a, from);
        return Placement::OffMesh;
    }
    const int idx = crowd_->addAgent(pt, &params);
    if (idx < 0) return Placement::Full;
    slots_[static_cast<size_t>(idx)] = Ref<NavMeshAgent>(&a);
    a.crowdIndex_ = idx;
    a.crowdSerial_ = serial_;
    a.needsPlacement_ = false;
    a.warnedOffMesh_ = false;
    a.onMesh_ = true;
    a.simPosition_ = V(pt);
    a.velocity_ = carried;
    // addAgent starts an agent at rest. Without writing the velocity in afterwards, a walker
    // entering the crowd would halt and speed up again.
    if (carried.sqrMagnitude() > 0) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
        dtVcopy(ag->vel, F(carried));
        dtVcopy(ag->dvel, F(carried));
        dtVcopy(ag->nvel, F(carried));
    }
    a.stoppedApplied_ = false;
    if (a.updatePosition) {
        t->SetPosition(a.simPosition_);
        a.lastWritten_ = a.simPosition_;
    }
    // Read after the write above, so that the next Sync does not take our own SetPosition for a
    // move by game code.
    a.lastStamp_ = t->changeStamp();
    if (a.hasDestination_ && !a.arrived_) a.destinationDirty_ = true;  // plan again from here
    return Placement::Placed;
}

// Leaves needsPlacement_ set so that each sync tries again, while the warning appears once until a
// placement succeeds.
void NavCrowd::MarkOffMesh(NavMeshAgent& a, const Vector3& from) {
    a.onMesh_ = false;
    a.needsPlacement_ = true;
    if (!a.warnedOffMesh_)
        Debug::LogWarning("nav: agent '" + a.gameObject()->name() +
                          "' is not within 2 m of the navigation mesh at " + from.ToString());
    a.warnedOffMesh_ = true;
}

// Only a slot that is really this agent's is freed. The index is cleared either way, since it may
// stem from an earlier crowd.
void NavCrowd::Unplace(NavMeshAgent& a) {
    if (IsPlaced(a)) {
        crowd_->removeAgent(a.crowdIndex_);
        slots_[static_cast<size_t>(a.crowdIndex_)].reset();
    }
    a.crowdIndex_ = -1;
}

// A Detour crowd has a fixed size, so growing means a new one of twice the size, 128 to 256 for
// example, with its agents placed again. Walkers hold no slot and are passed over.
void NavCrowd::Grow() {
    NavMesh* mesh = mesh_;
    const int capacity = capacity_ * 2;
    Debug::Log("nav: crowd grows to " + std::to_string(capacity) + " agents");
    if (!Create(*mesh, capacity)) return;
    for (auto& r : EnabledAgents())
        if (NavMeshAgent* a = r.get(); a && !a->walking_) Place(*a);
}

// Snaps the destination to the mesh and asks the crowd for a path; the agent must be placed. The
// dirty flag is cleared before trying, so a destination that fails stays Invalid instead of being
// searched for on every step.
void NavCrowd::RequestTarget(NavMeshAgent& a) {
    a.destinationDirty_ = false;
    a.arrived_ = false;
    const dtQueryFilter* filter = crowd_->getFilter(crowd_->getAgent(a.crowdIndex_)->params.queryFilterType);
    dtPolyRef ref = 0;
    float pt[3];
    crowd_->getNavMeshQuery()->findNearestPoly(F(a.destination_), kSnapExtents, filter, &ref, pt);
    if (!ref || !crowd_->requestMoveTarget(a.crowdIndex_, ref, pt)) {
        crowd_->resetMoveTarget(a.crowdIndex_);
        a.hasPath_ = false;
        a.pending_ = false;
        a.status_ = NavPathStatus::Invalid;
        a.remaining_ = 0;
        return;
    }
    a.target_ = V(pt);
    a.pending_ = true;
    // A straight line serves as the estimate until the path has been found.
    a.remaining_ = Vector3::Distance(a.simPosition_, a.target_);
}

// Copies the crowd's result to the agent and derives its path state from the target state. Needs a
// placed agent.
void NavCrowd::ReadBack(NavMeshAgent& a, float seconds) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    a.simPosition_ = V(ag->npos);
    a.velocity_ = V(ag->vel);
    WriteTransform(a, seconds);

    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            a.pending_ = true;
            a.remaining_ = Vector3::Distance(a.simPosition_, a.target_);
            break;
        case DT_CROWDAGENT_TARGET_VALID:
            a.pending_ = false;
            a.hasPath_ = true;
            a.status_ = ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
            a.remaining_ = RemainingAlongCorners(*ag, a.target_);
            // A stopping distance of 2 arrives at 2.01 m of path left; a negative one counts as 0.
            if (a.remaining_ <= std::max(0.0f, a.stoppingDistance) + kArriveSlack) {
                // Brake from here; the crowd stops steering toward the target.
                crowd_->requestMoveVelocity(a.crowdIndex_, kZero);
                // The velocity request above ends the valid-target state, so later steps take the
                // default branch, which keeps remaining_ current while the agent coasts.
                a.arrived_ = true;
            }
            break;
        case DT_CROWDAGENT_TARGET_FAILED:
            a.pending_ = false;
            a.hasPath_ = false;
            a.status_ = NavPathStatus::Invalid;
            a.remaining_ = 0;
            break;
        default:  // braking: arrived, stopped or reset
            if (a.arrived_) a.remaining_ = Vector3::Distance(a.simPosition_, a.target_);
            break;
    }
}

// The simulated pose onto the transform: position, and a turn toward the
// direction of travel at the agent's turn rate.
void NavCrowd::WriteTransform(NavMeshAgent& a, float seconds) {
    Transform* t = a.transform();
    // Untouched since the last write: its heading is the one written then.
    const bool untouched = t->changeStamp() == a.yawStamp_;
    // Compared before SetPosition below, which may move the stamp although the heading stays the
    // same.
    bool yawKnown = untouched;
    if (a.updatePosition) {
        t->SetPosition(a.simPosition_);
        a.lastWritten_ = a.simPosition_;
    }
    if (a.updateRotation && seconds > 0) {
        // Height is left out, so climbing or falling does not count as travel to turn toward.
        const float planar = std::sqrt(a.velocity_.x * a.velocity_.x + a.velocity_.z * a.velocity_.z);
        if (planar > kTurnMinSpeed) {
            // The angle runs from +z toward +x: a velocity along +x gives 90 degrees.
            const float want = std::atan2(a.velocity_.x, a.velocity_.z) * Mathf::Rad2Deg;
            const float now = untouched ? a.writtenYaw_ : t->eulerAngles().y;
            // At 120 degrees per second a step of 0.02 s turns by at most 2.4 degrees; a negative
            // rate counts as no turning.
            const float yaw = Mathf::MoveTowardsAngle(now, want, std::max(0.0f, a.angularSpeed) * seconds);
            a.writtenYaw_ = now;
            // Walking straight on: no write, so the body and its bones stay clean.
            if (std::fabs(Mathf::DeltaAngle(now, yaw)) > kTurnMinDegrees) {
                t->SetRotation(Quaternion::Euler(0, yaw, 0));
                a.writtenYaw_ = yaw;
            }
            yawKnown = true;
        }
    }
    a.lastStamp_ = t->changeStamp();
    // The all-ones value marks the heading as unknown, so the next turn reads it from the
    // transform instead of writtenYaw_.
    a.yawStamp_ = yawKnown ? a.lastStamp_ : ~0ull;
}

// ---------------------------------------------------------------------------
// Agents far from the viewer: each walks the corners of a path of its own,
// with the crowd's speed, acceleration, slowing for the end and arrival, but
// no steering round the others.
// ---------------------------------------------------------------------------
bool NavCrowd::FarFrom(const NavMeshAgent& a, const Vector3& viewer) {
    const Vector3 at = a.updatePosition ? a.transform()->position() : a.simPosition_;
    const float reach = a.walking_ ? kCrowdReach : kLeaveReach;
    const float dx = at.x - viewer.x, dz = at.z - viewer.z;
    return dx * dx + dz * dz > reach * reach;
}

void NavCrowd::Leave(NavMeshAgent& a) {
    // Must be asked before Unplace, after which the answer is no for any agent.
    const bool wasPlaced = IsPlaced(a);
    Unplace(a);
    a.walking_ = true;
    // Keeps the pace it had in the crowd, so the change of mode does not stop it.
    a.walkSpeed_ = std::sqrt(a.velocity_.x * a.velocity_.x + a.velocity_.z * a.velocity_.z);
    a.route_.clear();
    a.routeNext_ = 0;
    if (!wasPlaced) a.needsPlacement_ = true;  // never was on the mesh: snap first
    if (a.hasDestination_ && !a.arrived_) a.destinationDirty_ = true;
}

// The walker's counterpart of Sync: it snaps the agent when needed and plans a route, without
// touching the crowd.
void NavCrowd::SyncWalker(NavMeshAgent& a) {
    Transform* t = a.transform();
    if (!a.needsPlacement_ && a.updatePosition && t->changeStamp() != a.lastStamp_) {
        // Game code moved the object: walk on from where it put it.
        if ((t->position() - a.lastWritten_).sqrMagnitude() > 1e-6f)
            a.needsPlacement_ = true;
        else
            a.lastStamp_ = t->changeStamp();
    }
    if (a.needsPlacement_ || !a.onMesh_) {
        const Vector3 from = a.updatePosition ? t->position() : a.simPosition_;
        Vector3 snapped;
        if (!SnapToMesh(*mesh_, from, a.areaMask, snapped)) {
            MarkOffMesh(a, from);
            // onMesh_ is now false, so Walk leaves this agent alone until a later snap succeeds.
            return;
        }
        a.needsPlacement_ = false;
        a.warnedOffMesh_ = false;
        a.onMesh_ = true;
        a.simPosition_ = snapped;
        a.velocity_ = Vector3::zero();
        a.walkSpeed_ = 0;
        a.route_.clear();
        if (a.updatePosition) {
            t->SetPosition(snapped);
            a.lastWritten_ = snapped;
        }
        a.lastStamp_ = t->changeStamp();
        if (a.hasDestination_ && !a.arrived_) a.destinationDirty_ = true;
    }
    if (a.areaMask != a.appliedMask_) {
        a.appliedMask_ = a.areaMask;
        if (a.hasDestination_ && !a.arrived_) a.destinationDirty_ = true;
    }
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.resetRequested_ = false;  // braking needs no request: it follows from having no destination
    // While stopped, a new destination waits here. A route already planned is kept, so a released
    // agent walks on without planning again.
    if (a.destinationDirty_ && !a.isStopped) PlanRoute(a);
}

// Plans within this call, so a walker has no waiting phase and pending_ ends up false on both ways
// out.
void NavCrowd::PlanRoute(NavMeshAgent& a) {
    a.destinationDirty_ = false;
    a.arrived_ = false;
    NavMeshPath path;
    if (!mesh_->CalculatePath(a.simPosition_, a.destination_, a.areaMask, path) || path.corners.empty()) {
        a.route_.clear();
        a.hasPath_ = false;
        a.pending_ = false;
        a.status_ = NavPathStatus::Invalid;
        a.remaining_ = 0;
        return;
    }
    a.route_ = std::move(path.corners);
    // Corner 0 is the start, where the agent already stands.
    a.routeNext_ = 1;
    a.target_ = a.route_.back();
    a.hasPath_ = true;
    a.pending_ = false;
    a.status_ = path.status;
    a.remaining_ = path.Length();
}

// Moves a walker one step along its route. It does nothing off the mesh or without time.
void NavCrowd::Walk(NavMeshAgent& a, float seconds) {
    if (!a.onMesh_ || seconds <= 0) return;
    const float maxSpeed = Sanitised(a.speed, 3.5f, 0.0f, 1000.0f);
    const float accel = Sanitised(a.acceleration, 8.0f, 0.0f, 1000.0f);
    const float radius = Sanitised(a.radius, 0.4f, 0.05f, kMaxAgentRadius);
    const bool steering = a.hasDestination_ && a.hasPath_ && !a.arrived_ && !a.isStopped && !a.pending_;
    // As the crowd does: full speed, easing off over the last two radii.
    const float want = steering ? maxSpeed * std::min(1.0f, a.remaining_ / (2.0f * radius)) : 0.0f;
    // Speed 3.5 with radius 0.4 and 0.4 m left asks for 1.75 m/s. Acceleration 8 over 0.02 s
    // changes the speed by at most 0.16 m/s a step, in braking too.
    a.walkSpeed_ = Mathf::MoveTowards(a.walkSpeed_, want, accel * seconds);
    float left = a.walkSpeed_ * seconds;
    Vector3 dir;
    Vector3 pos = a.simPosition_;
    // One step may pass several corners: with 0.5 m to go and a corner 0.2 m away, the other 0.3 m
    // is spent toward the next one.
    while (left > 0 && a.routeNext_ < a.route_.size()) {
        const Vector3 corner = a.route_[a.routeNext_];
        const float d = Vector3::Distance(pos, corner);
        // On a corner that practically coincides with the position the earlier direction is kept,
        // which avoids dividing by almost zero.
        if (d > 1e-5f) dir = (corner - pos) / d;
        if (d > left) {
            pos = pos + dir * left;
            left = 0;
            break;
        }
        pos = corner;
        left -= d;
        ++a.routeNext_;
    }
    if (a.routeNext_ >= a.route_.size()) a.walkSpeed_ = 0;  // at the end of the route
    a.simPosition_ = pos;
    a.velocity_ = dir * a.walkSpeed_;
    // Along the rest of the route.
    float remaining = 0;
    Vector3 from = pos;
    for (size_t i = a.routeNext_; i < a.route_.size(); ++i) {
        remaining += Vector3::Distance(from, a.route_[i]);
        from = a.route_[i];
    }
    if (a.hasDestination_ && a.hasPath_) {
        a.remaining_ = a.arrived_ ? Vector3::Distance(a.simPosition_, a.target_) : remaining;
        // Only an agent that was steering can arrive; one held by isStopped near its target keeps
        // its destination open.
        if (steering && a.remaining_ <= std::max(0.0f, a.stoppingDistance) + kArriveSlack) a.arrived_ = true;
    }
    // Comes last because it reads the position and velocity set above.
    WriteTransform(a, seconds);
}

}  // namespace engine::detail
