#pragma once
// The runtime: owns the scenes, the lifecycle of every component, the clocks,
// routines, delayed calls, the main-thread queue and the plugged-in services.
// One Engine is current at a time (the app's, or a test's).
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace engine {

enum class Phase : unsigned char;

namespace detail {
class EngineAccess;
}

struct EngineConfig {
    unsigned long long seed = 1;
    float fixedDeltaTime = 0.02f;
    // Upper bound of the scaled time one frame may owe the physics, so a hitch
    // does not run hundreds of steps.
    float maximumDeltaTime = 0.2f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // One whole frame of `unscaledSeconds` (see Frame() in Engine.cpp for the order).
    void Frame(double unscaledSeconds);
    // Runs frames of dt until `gameSeconds` of unscaled time passed (tests, headless runs).
    void RunFor(double seconds, double dt = 1.0 / 60.0);
    void RunFrames(int frames, double dt = 1.0 / 60.0);
    // Unloads everything (OnDisable, OnDestroy), then tells the services to shut down.
    void Shutdown();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Application pause (focus loss, a full-screen ad): pause callbacks run, and
    // while paused a frame advances no game time and runs no game code.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Unscaled length of the frame now running, counted in paused frames too
    // (which advance no clock): what a full-screen ad's own timer runs on.
    double frameSeconds() const { return frameSeconds_; }
    // Frame time since start, paused frames included: the clock `--seconds` and
    // input scripts count, so a script can still act while an ad covers the game.
    double runSeconds() const { return runSeconds_; }

    // Thread-safe: runs `action` on the main thread at the start of the next frame.
    void Post(std::function<void()> action);

    SceneManager& scenes() { return scenes_; }

    template <class S>
    S* AddService(std::unique_ptr<S> s) {
        S* raw = s.get();
        services_.push_back(std::move(s));
        return raw;
    }
    template <class S>
    S* GetService() const {
        for (const auto& s : services_)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }

    // Clocks (see Time.h).
    struct Clock {
        float timeScale = 1.0f;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        double accumulator = 0;
        unsigned long long frameCount = 0;
        bool inFixedStep = false;
    };
    const Clock& clock() const { return clock_; }

    // Counts for benchmarks and telemetry.
    size_t componentCount() const { return components_.size() + newComponents_.size(); }
    size_t routineCount() const { return routines_.size(); }
    size_t fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

    // Calls fn, logging (not propagating) any exception, naming the component and hook.
    static void Guard(Component* c, const char* hook, const std::function<void()>& fn);

    // Components in Update order (for Find and services).
    const std::vector<Component*>& components() const { return components_; }

private:
    // Bookkeeping of the core's own classes, reached through detail::EngineAccess.
    friend class detail::EngineAccess;
    void RegisterComponent(Component* c);
    void OnObjectActivated(GameObject* go);    // became active in hierarchy
    void OnObjectDeactivated(GameObject* go);  // became inactive in hierarchy
    void RefreshComponent(Component* c);       // enabled/active changed: OnEnable/OnDisable
    void WakeComponent(Component* c);          // Awake once, then OnEnable if enabled
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component* owner);
    void ScheduleCall(Component* owner, std::string key, std::function<void()> fn, float delay, float period);
    void CancelCalls(const Component* owner, const std::string& key);
    bool HasCalls(const Component* owner, const std::string& key) const;
    void ScheduleDestroy(Object* obj, float delay);
    void DestroyNow(GameObject* go);  // the whole subtree: OnDisable, OnDestroy, free
    // Unloads scenes together: OnDisable of everything, then OnDestroy, then free.
    void UnloadScenes(std::vector<std::unique_ptr<Scene>> scenes);
    void MoveToScene(GameObject* root, Scene* target);
    // Construction: objects created inside wake only when the outermost scope ends.
    void BeginConstruction(Scene* target);
    void EndConstruction();
    bool constructing() const { return constructionDepth_ > 0; }
    Scene* constructionScene() const { return constructionScene_; }
    void NoteCreated(GameObject* go);
    Scene* callbackScene() const { return callbackScene_; }
    void SetCallbackScene(Scene* s) { callbackScene_ = s; }
    void NotifySceneChanged();
    void ArmWait(detail::RoutineTask* task, detail::WaitKind kind, double seconds);

    struct CallKey {
        double fireAt;           // game time it is due
        unsigned long long seq;  // scheduling order, for calls due at the same time
        bool operator<(const CallKey& o) const {
            return fireAt != o.fireAt ? fireAt < o.fireAt : seq < o.seq;
        }
    };
    struct DelayedCall {
        Ref<Component> owner;
        const Component* ownerKey;  // identity for cancelling, valid even once the owner is gone
        std::string key;
        std::function<void()> fn;
        double period;  // seconds between repeats; below 0 for a single call
        bool cancelled = false;
    };
    using CallMap = std::map<CallKey, DelayedCall>;
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };

    void DrainPosted();
    void MergeNewComponents();
    void MergeFresh();
    void RebuildHookLists();
    void RunStartPass();
    void RunHooks(const std::vector<Component*>& list, unsigned char noHookFlag, const char* hookName,
                  void (Component::*hook)());
    void RunFixedSteps();
    void RunServices(Phase phase, void (EngineService::*hook)());
    void ResumeRoutines(detail::WaitKind phase);
    void RunDelayedCalls();
    void RunDeferredDestroys();
    void CompactComponents();
    void ResumeTask(detail::RoutineTask& task);
    void DisableForDestroy(GameObject* go);
    void CallOnDestroy(GameObject* go);
    void DestroyComponentNow(Component* c);
    template <class F>
    void ForEachComponent(F&& f);

    EngineConfig config_;
    Clock clock_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<EngineService>> services_;

    std::vector<Component*> components_;  // Update order: (executionOrder, sequence)
    std::vector<Component*> updaters_, lateUpdaters_,
        fixedUpdaters_;  // components_ less those without the hook
    bool hookListsDirty_ = false;
    bool inHookLoop_ = false;                // a per-frame hook loop is walking the lists
    std::vector<Component*> newComponents_;  // added since the last merge
    std::vector<Component*> startQueue_;
    bool componentsDirty_ = false;  // some entry was freed and must be compacted
    unsigned long long nextSequence_ = 1;

    std::vector<std::unique_ptr<detail::RoutineTask>> routines_;
    RoutineId nextRoutineId_ = 1;
    CallMap calls_;              // ordered by due time
    bool runningCalls_ = false;  // RunDelayedCalls holds iterators into calls_
    unsigned long long nextCallSeq_ = 1;
    std::vector<PendingDestroy> destroys_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    int constructionDepth_ = 0;
    Scene* constructionScene_ = nullptr;
    std::vector<Ref<GameObject>> constructed_;
    Scene* callbackScene_ = nullptr;

    bool paused_ = false;
    double frameSeconds_ = 0;
    double runSeconds_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool inFrame_ = false;
    size_t fixedStepsLastFrame_ = 0;
};

}  // namespace engine
