/*
 * Carries a component's requests to its object and to the engine. Name, tag and transform come
 * from the GameObject, so that pointer must be set before they are used; routines and delayed
 * calls go to the current engine with this component as their owner. A separate table, shared by
 * the process and guarded by a mutex, holds the execution order of each type.
 */
#include "engine/core/Component.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    detail::EngineAccess e = detail::EngineAccess::Current();
    // Before Awake, or while the engine is constructing, only the flag is stored and no refresh is
    // asked for.
    if (!e.constructing() && awoken_) e.RefreshComponent(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return detail::EngineAccess::Current().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { detail::EngineAccess::Current().StopRoutine(id); }
void Component::StopAllRoutines() { detail::EngineAccess::Current().StopRoutinesOf(this); }

// The key is what later finds the call again: Invoke and CancelInvoke build the same one from the
// same method.
void Component::ScheduleCall(std::string key, std::function<void()> fn, float delay, float period) {
    detail::EngineAccess::Current().ScheduleCall(this, std::move(key), std::move(fn), delay, period);
}
void Component::CancelCalls(const std::string& key) {
    detail::EngineAccess::Current().CancelCalls(this, key);
}
bool Component::HasCalls(const std::string& key) const {
    return detail::EngineAccess::Current().HasCalls(this, key);
}

namespace {
std::mutex& OrderMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::type_index, int>& Orders() {
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}
}  // namespace

void SetExecutionOrder(std::type_index type, int order) {
    std::lock_guard lock(OrderMutex());
    Orders()[type] = order;
}

int ExecutionOrderOf(std::type_index type) {
    std::lock_guard lock(OrderMutex());
    // Uses find, so asking about a type with no order set returns 0 without adding an entry.
    auto it = Orders().find(type);
    return it == Orders().end() ? 0 : it->second;
}

}  // namespace engine
