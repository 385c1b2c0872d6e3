#pragma once
// Base of every behaviour attached to a GameObject, engine parts and game
// scripts alike. The engine calls the hooks below in the frame order written in
// Engine::Frame. Created by GameObject::AddComponent; destroyed with its object
// or by Destroy(component) at the end of the frame.
#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // Disabling stops Update/FixedUpdate/LateUpdate and physics messages, not routines or delayed calls.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return activeEnabled_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- routines ---------------------------------------------------------
    // Starts a routine owned by this component (see Routine.h for the contract).
    // Refused with a log line when the object is inactive. Returns 0 when refused
    // or already finished.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // --- delayed calls ----------------------------------------------------
    // Calls a method of this component after `delay` scaled seconds; repeating
    // calls fire every `period` seconds. They still fire while the component is
    // disabled or its object inactive; destroy, CancelInvoke or scene unload end them.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        ScheduleCall(MethodKey(method), BindMethod(method), delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float first, float period) {
        ScheduleCall(MethodKey(method), BindMethod(method), first, period);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelCalls(MethodKey(method));
    }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return HasCalls(MethodKey(method));
    }
    void CancelInvoke() { CancelCalls(""); }
    bool IsInvoking() const { return HasCalls(""); }
    // A delayed call of any callable, cancelled by key (or all with an empty key).
    void InvokeLater(std::string key, std::function<void()> fn, float delay, float period = -1.0f) {
        ScheduleCall(std::move(key), std::move(fn), delay, period);
    }

    // --- hooks ------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks do nothing by default; the first call of a default one
    // tells the frame loop that this component has no such hook, so it is not
    // called again (most components of a city are meshes and colliders).
    virtual void FixedUpdate() { noHooks_ |= kNoFixedUpdate; }
    virtual void Update() { noHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { noHooks_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    // Like the per-frame hooks: a default stay hook, once called, marks the
    // component as having none, so the physics world stops calling it each step.
    virtual void OnTriggerStay(Collider* /*other*/) { noHooks_ |= kNoTriggerStay; }
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Engine bookkeeping (read by the engine's frame loop).
    int executionOrder() const { return executionOrder_; }
    unsigned long long sequence() const { return sequence_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyPending() const { return destroyPending_; }
    bool hasTriggerStay() const { return !(noHooks_ & kNoTriggerStay); }  // false once the default ran

private:
    friend class GameObject;
    friend class Engine;

    template <class T>
    static std::string MethodKey(void (T::*method)()) {
        char bytes[sizeof method];
        std::memcpy(bytes, &method, sizeof method);
        std::string key = typeid(T).name();
        key.push_back('#');
        key.append(bytes, sizeof bytes);
        return key;
    }
    template <class T>
    std::function<void()> BindMethod(void (T::*method)()) {
        Ref<Component> self(this);
        return [self, method] {
            if (T* p = dynamic_cast<T*>(self.get())) (p->*method)();
        };
    }
    void ScheduleCall(std::string key, std::function<void()> fn, float delay, float period);
    void CancelCalls(const std::string& key);
    bool HasCalls(const std::string& key) const;

    static constexpr unsigned char kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoTriggerStay = 8;
    unsigned char noHooks_ = 0;  // default per-frame hooks seen, by the flags above

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool activeEnabled_ = false;  // OnEnable ran and OnDisable has not
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;  // OnDestroy ran; waiting to be freed
    int executionOrder_ = 0;
    unsigned long long sequence_ = 0;
};

// Start/Update order of a class relative to others (lower first; default 0).
void SetExecutionOrder(std::type_index type, int order);
int ExecutionOrderOf(std::type_index type);
template <class T>
void SetExecutionOrder(int order) {
    SetExecutionOrder(std::type_index(typeid(T)), order);
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
