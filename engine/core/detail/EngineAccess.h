#pragma once
// The engine's bookkeeping, for the core's own classes only: GameObject,
// Component, SceneManager, Template and Time register components, report
// activation changes, schedule routines, calls and destroys, and bracket
// construction through this type; the physics world's contact dispatch sets
// the scene that objects created in a callback belong to. Game code never
// includes this header: it reaches the same operations through GameObject,
// Component and the free functions of Template.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine::detail {

class EngineAccess {
public:
    explicit EngineAccess(Engine& engine) : e_(engine) {}
    static EngineAccess Current() { return EngineAccess(Engine::Current()); }

    void RegisterComponent(Component* c) { e_.RegisterComponent(c); }
    void OnObjectActivated(GameObject* go) { e_.OnObjectActivated(go); }
    void OnObjectDeactivated(GameObject* go) { e_.OnObjectDeactivated(go); }
    void RefreshComponent(Component* c) { e_.RefreshComponent(c); }
    void WakeComponent(Component* c) { e_.WakeComponent(c); }

    RoutineId StartRoutine(Component* owner, Routine routine) {
        return e_.StartRoutine(owner, std::move(routine));
    }
    void StopRoutine(RoutineId id) { e_.StopRoutine(id); }
    void StopRoutinesOf(const Component* owner) { e_.StopRoutinesOf(owner); }
    void ArmWait(RoutineTask* task, WaitKind kind, double seconds) { e_.ArmWait(task, kind, seconds); }

    void ScheduleCall(Component* owner, std::string key, std::function<void()> fn, float delay,
                      float period) {
        e_.ScheduleCall(owner, std::move(key), std::move(fn), delay, period);
    }
    void CancelCalls(const Component* owner, const std::string& key) { e_.CancelCalls(owner, key); }
    bool HasCalls(const Component* owner, const std::string& key) const { return e_.HasCalls(owner, key); }

    void ScheduleDestroy(Object* obj, float delay) { e_.ScheduleDestroy(obj, delay); }
    void UnloadScenes(std::vector<std::unique_ptr<Scene>> scenes) { e_.UnloadScenes(std::move(scenes)); }
    void MoveToScene(GameObject* root, Scene* target) { e_.MoveToScene(root, target); }
    void NotifySceneChanged() { e_.NotifySceneChanged(); }

    void BeginConstruction(Scene* target) { e_.BeginConstruction(target); }
    void EndConstruction() { e_.EndConstruction(); }
    bool constructing() const { return e_.constructing(); }
    Scene* constructionScene() const { return e_.constructionScene(); }
    void NoteCreated(GameObject* go) { e_.NoteCreated(go); }
    Scene* callbackScene() const { return e_.callbackScene(); }
    void SetCallbackScene(Scene* s) { e_.SetCallbackScene(s); }

    Engine::Clock& mutableClock() { return e_.clock_; }
    SceneManager& scenes() { return e_.scenes(); }

private:
    Engine& e_;
};

}  // namespace engine::detail
