/*
 * Runs the game loop: it advances the clocks, calls component hooks and services in a fixed order,
 * and carries components from Awake to freeing. Registered components wait in a side list until
 * MergeNewComponents sorts them into components_, from which the per-hook lists are rebuilt.
 * Destruction first sets flags that the frame steps check, and CompactComponents drops the raw
 * pointers before anything is freed. Routines and delayed calls hold a Ref to their owner, so they
 * end once it is gone. Other threads hand in work through Post, which the next frame drains.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Debug.h"
#include "engine/core/FramePhases.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// Lower executionOrder first, then registration order: order -10 with sequence 7 runs before order
// 0 with sequence 3. Sequences differ between components, so there are no ties and sorting gives
// one result.
bool UpdateOrder(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->sequence() < b->sequence();
}

// Call a hook, logging instead of propagating: one faulty component must not stop the frame.
template <class F>
inline void Call(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        // The message reads the component and its game object after the hook has thrown, so both
        // must still exist at that point.
        Debug::LogError(c->TypeName() + "." + hook + " on '" + c->gameObject()->name() + "': " + e.what());
    } catch (...) {
        Debug::LogError(c->TypeName() + "." + hook + " on '" + c->gameObject()->name() +
                        "': unknown exception");
    }
}

// Slack for comparing summed times. Ten steps of 0.1 add up to 0.9999999999999999, and without the
// slack something due at 1.0 would slip a whole frame.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

namespace detail {
void ArmWait(RoutineTask* task, WaitKind kind, double seconds) {
    EngineAccess::Current().ArmWait(task, kind, seconds);
}
}  // namespace detail

Engine::Engine(EngineConfig config) : config_(config), scenes_(*this) {
    // Thrown before g_current is touched. A constructor that throws runs no destructor, so the
    // engine already running stays the current one.
    if (g_current) throw std::logic_error("only one Engine may run at a time");
    g_current = this;
    clock_.fixedDeltaTime = config.fixedDeltaTime;
    Random::InitState(config.seed);
}

Engine::~Engine() {
    // Shutdown comes first because it calls Quit on the services. g_current is cleared last so
    // that hooks and service destructors can still reach the engine through Current().
    Shutdown();
    services_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no Engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::Guard(Component* c, const char* hook, const std::function<void()>& fn) {
    FramePhases::Scope phase(Phase::Gameplay);  // a service calling into a component: the component's time
    Call(c, hook, fn);
}

// ---------------------------------------------------------------------------
// The frame. Every step of the game's frame happens here, in this order.
// ---------------------------------------------------------------------------
void Engine::Frame(double unscaledSeconds) {
    if (shutDown_) return;
    FramePhases::Scope framePhase(Phase::Engine);  // each step below charges its own phase
    inFrame_ = true;
    frameSeconds_ = unscaledSeconds;
    runSeconds_ += unscaledSeconds;
    // Drained before paused_ is read, so a posted action that ends the pause lets this same frame
    // run in full.
    DrainPosted();                                             // actions posted by other threads
    // While paused, frameCount, the scaled and unscaled clocks and the accumulator stand still, so
    // no delayed call or timed wait comes due. Only frameSeconds_ and runSeconds_ have taken the
    // elapsed time.
    if (paused_) {                                             // a full-screen ad covers the game:
        RunServices(Phase::Input, &EngineService::PollInput);  //   only the window and the ad card run
        RunServices(Phase::Render, &EngineService::Render);
        inFrame_ = false;
        return;
    }
    ++clock_.frameCount;  // clocks
    clock_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    clock_.unscaledTime += unscaledSeconds;
    // The cap applies to game time, not to unscaledTime. With a maximum of 0.1 and a timeScale of
    // 0.5, a 2 second stall adds 0.05 to time and to the accumulator but 2 to unscaledTime. It
    // also bounds how many fixed steps one slow frame can owe.
    double capped = std::min(unscaledSeconds, static_cast<double>(config_.maximumDeltaTime));
    clock_.deltaTime = static_cast<float>(capped * clock_.timeScale);
    clock_.time += capped * clock_.timeScale;
    clock_.accumulator += capped * clock_.timeScale;

    RunServices(Phase::Input, &EngineService::PollInput);  // 1. input
    // Merging before the start pass puts new components into the hook lists, so those that get
    // their Start now also get this frame's fixed steps and Update.
    MergeNewComponents();                                  // 2. Start of components new this frame
    RunStartPass();
    RunFixedSteps();  // 3. fixed steps the scaled time owes
    RunHooks(updaters_, Component::kNoUpdate, "Update", &Component::Update);  // 4. Update
    RunDelayedCalls();  // 5. delayed calls, then routine resumes
    ResumeRoutines(detail::WaitKind::Frame);
    RunHooks(lateUpdaters_, Component::kNoLateUpdate, "LateUpdate", &Component::LateUpdate);  // 6. LateUpdate
    RunServices(Phase::Animation, &EngineService::AfterLateUpdate);  // animation and the IK pass
    scenes_.ProcessLoads();                                          // 7. scene-load progress and activation
    // Runs after the hooks and before rendering, so an object destroyed with no delay during
    // Update is gone from the picture of the same frame.
    RunDeferredDestroys();                                           // 8. deferred destroys
    RunServices(Phase::Render, &EngineService::Render);              // 9. render
    ResumeRoutines(detail::WaitKind::EndOfFrame);                    //    end-of-frame waits
    RunServices(Phase::Audio, &EngineService::Audio);                // 10. audio
    callbackScene_ = nullptr;
    inFrame_ = false;
}

// One per-frame hook over its list, in update order. Components that are off,
// not started yet or about to be destroyed are skipped. A component whose hook
// turned out to be the empty default leaves the list at the next rebuild. The
// list is walked by index and never rebuilt under the walk (see RebuildHookLists).
void Engine::RunHooks(const std::vector<Component*>& list, unsigned char noHookFlag, const char* hookName,
                      void (Component::*hook)()) {
    FramePhases::Scope phase(Phase::Gameplay);
    // Makes RebuildHookLists put off its work while this walk is running. A component created
    // during Update therefore gets its Start and its first Update in the next frame.
    inHookLoop_ = true;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Tested for each component when its turn comes, because an earlier hook in the same walk
        // may have disabled it or scheduled its destruction.
        if (!(c->noHooks_ & noHookFlag) && c->activeEnabled_ && c->started_ && !c->destroyPending_) {
            callbackScene_ = c->gameObject_->scene();
            Call(c, hookName, [c, hook] { (c->*hook)(); });
            if (c->noHooks_ & noHookFlag) hookListsDirty_ = true;
        }
    }
    inHookLoop_ = false;
    callbackScene_ = nullptr;
}

void Engine::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Frame(dt);
}

void Engine::RunFor(double seconds, double dt) {
    // Rounds to the nearest whole frame. In doubles 0.3 / 0.1 is 2.9999999999999996, which would
    // truncate to 2 frames without the added half. dt must not be zero.
    int frames = static_cast<int>(seconds / dt + 0.5);
    RunFrames(frames, dt);
}

// One hook of every service, in registration order, charged to `phase` (a
// service may charge parts of its work to a finer phase).
void Engine::RunServices(Phase phase, void (EngineService::*hook)()) {
    FramePhases::Scope scope(phase);
    for (auto& s : services_) (s.get()->*hook)();
}

void Engine::RunFixedSteps() {
    fixedStepsLastFrame_ = 0;
    // Read once, so a hook that changes fixedDeltaTime affects the next frame and not the steps
    // still owed here. It must be above zero for the loop to end.
    const double step = clock_.fixedDeltaTime;
    // An accumulator of 0.05 with a step of 0.02 gives two steps and carries 0.01 over to the next
    // frame.
    while (clock_.accumulator + 1e-9 >= step) {
        clock_.accumulator -= step;
        clock_.inFixedStep = true;
        RunHooks(fixedUpdaters_, Component::kNoFixedUpdate, "FixedUpdate", &Component::FixedUpdate);
        {
            FramePhases::Scope phase(Phase::Physics);
            for (auto& s : services_)
                s->FixedStep(static_cast<float>(step));  // physics step + trigger/collision callbacks
        }
        // Advanced after FixedUpdate and the services' step, so those see the time at the start of
        // the step, while routines resumed below see the time at its end.
        clock_.fixedTime += step;
        clock_.inFixedStep = false;
        ResumeRoutines(detail::WaitKind::FixedUpdate);
        ++fixedStepsLastFrame_;
    }
    // The tolerance in the loop can overdraw by up to 1e-9: 0.0199999995 still pays for a step of
    // 0.02 and leaves a tiny negative rest.
    if (clock_.accumulator < 0) clock_.accumulator = 0;
}

void Engine::DrainPosted() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(postMutex_);
        // Taking the whole list under the lock and running it outside lets an action call Post
        // without deadlock. What it posts waits for the next frame.
        actions.swap(posted_);
    }
    for (auto& a : actions) {
        try {
            a();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("posted action: ") + e.what());
        }
    }
}

void Engine::Post(std::function<void()> action) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(action));
}

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------
void Engine::RegisterComponent(Component* c) {
    // The growing sequence makes components of equal executionOrder run in the order they were
    // registered. The new one waits in newComponents_, so components_ does not change under a
    // walk.
    c->sequence_ = nextSequence_++;
    newComponents_.push_back(c);
}

void Engine::MergeNewComponents() {
    // Compacting comes first because it also clears newComponents_ of the destroyed, and
    // MergeFresh reads every pointer it sorts.
    if (componentsDirty_) {
        CompactComponents();
        hookListsDirty_ = true;
    }
    if (!newComponents_.empty()) {
        MergeFresh();
        hookListsDirty_ = true;
    }
    if (hookListsDirty_) RebuildHookLists();
}

// The per-frame lists: every component except those whose default hook has run
// once (they have nothing to do), in update order.
void Engine::RebuildHookLists() {
    if (inHookLoop_) return;  // still dirty: rebuilt at the next frame's start, never under a running loop
    updaters_.clear();
    lateUpdaters_.clear();
    fixedUpdaters_.clear();
    // components_ is already in update order, so lists filled from it in one pass need no sorting
    // of their own.
    for (Component* c : components_) {
        if (!(c->noHooks_ & Component::kNoUpdate)) updaters_.push_back(c);
        if (!(c->noHooks_ & Component::kNoLateUpdate)) lateUpdaters_.push_back(c);
        if (!(c->noHooks_ & Component::kNoFixedUpdate)) fixedUpdaters_.push_back(c);
    }
    hookListsDirty_ = false;
}

void Engine::MergeFresh() {
    std::vector<Component*> fresh;
    fresh.swap(newComponents_);
    std::sort(fresh.begin(), fresh.end(), UpdateOrder);
    std::vector<Component*> merged;
    merged.reserve(components_.size() + fresh.size());
    // Only the newcomers are sorted, then merged in linear time. This relies on components_
    // already being in UpdateOrder, which each merge keeps.
    std::merge(components_.begin(), components_.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
               UpdateOrder);
    components_.swap(merged);
}

void Engine::CompactComponents() {
    // Reads the flag through the raw pointer, so compaction has to come before the components are
    // freed. The destroy and unload paths below keep that order.
    auto gone = [](Component* c) { return c->destroyed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    // The hook lists too, at once: the destroyed are about to be freed.
    for (auto* list : {&updaters_, &lateUpdaters_, &fixedUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
    newComponents_.erase(std::remove_if(newComponents_.begin(), newComponents_.end(), gone),
                         newComponents_.end());
    // A component enabled and then unloaded before the next start pass waits there too.
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
    componentsDirty_ = false;
}

void Engine::WakeComponent(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Set before the hook, so an Awake that activates its own object again does not run a second
    // time.
    c->awoken_ = true;
    // Saved and restored rather than cleared, because Awake can run inside another component's
    // hook, whose scene must be back in place afterwards.
    Scene* saved = callbackScene_;
    callbackScene_ = c->gameObject_->scene();
    Call(c, "Awake", [c] { c->Awake(); });
    callbackScene_ = saved;
    RefreshComponent(c);
}

void Engine::RefreshComponent(Component* c) {
    if (c->destroyed_) return;
    // Compares the wanted state with activeEnabled_ and calls a hook only when they differ, so
    // repeated calls do no harm. destroyPending_ forces the wanted state to off, which is how the
    // destroy paths get their OnDisable.
    bool should = c->awoken_ && c->enabled_ && c->gameObject_->activeInHierarchy() && !c->destroyPending_;
    if (should && !c->activeEnabled_) {
        // Updated before the hook, so a nested refresh from inside OnEnable sees the new state and
        // does not call it again.
        c->activeEnabled_ = true;
        Scene* saved = callbackScene_;
        callbackScene_ = c->gameObject_->scene();
        Call(c, "OnEnable", [c] { c->OnEnable(); });
        callbackScene_ = saved;
        // OnEnable may have switched the component off again, hence the second look at
        // activeEnabled_. startQueued_ prevents a duplicate entry when it is toggled off and on
        // before the start pass.
        if (!c->started_ && !c->startQueued_ && c->activeEnabled_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
    } else if (!should && c->activeEnabled_) {
        c->activeEnabled_ = false;
        Scene* saved = callbackScene_;
        callbackScene_ = c->gameObject_->scene();
        Call(c, "OnDisable", [c] { c->OnDisable(); });
        callbackScene_ = saved;
    }
}

void Engine::OnObjectActivated(GameObject* go) {
    Ref<GameObject> guard(go);
    // Index loop: Awake may add components to the same object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        // An earlier Awake or OnEnable may have destroyed the object or switched it off, and then
        // the remaining components are left alone.
        if (!guard || !go->activeInHierarchy()) return;
        Component* c = go->components_[i].get();
        if (!c->awoken_)
            WakeComponent(c);
        else
            RefreshComponent(c);
    }
}

void Engine::OnObjectDeactivated(GameObject* go) {
    Ref<GameObject> guard(go);
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (!guard || go->activeInHierarchy()) return;
        Component* c = go->components_[i].get();
        RefreshComponent(c);
        // Deactivation ends the routines for good, and reactivation does not resume them. Delayed
        // calls are not cancelled here and still fire while the object is inactive.
        StopRoutinesOf(c);
    }
}

void Engine::RunStartPass() {
    FramePhases::Scope phase(Phase::Gameplay);
    // Components enabled during a Start get their own Start after the current pass.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        std::stable_sort(batch.begin(), batch.end(), UpdateOrder);
        for (Component* c : batch) {
            // Cleared even when Start is skipped below, so a component that was disabled before
            // its Start is queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || c->destroyPending_ || !c->activeEnabled_) continue;
            c->started_ = true;
            callbackScene_ = c->gameObject_->scene();
            Call(c, "Start", [c] { c->Start(); });
        }
        // Brings components created by these Starts into the hook lists. If A creates B in Start,
        // B starts in the next round of this loop and both get Update in the same frame.
        MergeNewComponents();
    }
    callbackScene_ = nullptr;
}

void Engine::BeginConstruction(Scene* target) {
    // Constructions nest, and only the outermost sets the target scene. With two Begins, the first
    // End brings the depth to 1 and returns, and the second activates everything, so Awake sees
    // the finished hierarchy.
    if (constructionDepth_++ == 0) {
        constructionScene_ = target;
        constructed_.clear();
    }
}

void Engine::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    constructionScene_ = nullptr;
    std::vector<Ref<GameObject>> created;
    // Moved out first, because an Awake below may begin another construction, and that clears
    // constructed_.
    created.swap(constructed_);
    if (!created.empty() && !created.front()->scene()->loaded_) return;  // a scene still to be activated
    // Each object is checked on its turn, since the Awake of an earlier one may have destroyed or
    // deactivated it.
    for (auto& r : created)
        if (GameObject* go = r.get(); go && go->activeInHierarchy()) OnObjectActivated(go);
}

void Engine::NoteCreated(GameObject* go) {
    if (constructionDepth_ > 0) constructed_.push_back(Ref<GameObject>(go));
}

void Engine::MoveToScene(GameObject* root, Scene* target) {
    Scene* from = root->scene_;
    if (!from || from == target) return;
    // The subtree is gathered before anything moves. Scenes own their objects through unique_ptr,
    // so a move passes ownership while the object keeps its address and pointers to it stay valid.
    std::vector<GameObject*> subtree;
    auto collect = [&](auto&& self, GameObject* go) -> void {
        subtree.push_back(go);
        for (Transform* c : go->transform()->children()) self(self, c->gameObject());
    };
    collect(collect, root);
    for (GameObject* go : subtree) {
        auto& src = go->scene_->objects_;
        auto it = std::find_if(src.begin(), src.end(), [go](const auto& p) { return p.get() == go; });
        TAXI_ASSERT(it != src.end(), "an object is listed by the scene it names");
        if (it == src.end()) continue;
        target->objects_.push_back(std::move(*it));
        src.erase(it);
        go->scene_ = target;
    }
}

// ---------------------------------------------------------------------------
// Destruction and unloading
// ---------------------------------------------------------------------------
void Engine::ScheduleDestroy(Object* obj, float delay) {
    if (!obj) return;
    double at = clock_.time + std::max(0.0f, delay);
    // An immediate destroy is flagged at once so the hooks skip it for the rest of the frame, and
    // it is freed at the destroy step. With a delay of 2 at time 10 the object runs on unflagged
    // until 12.
    if (delay <= 0.0f) {
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            go->destroyPending_ = true;
            for (auto& c : go->components_) c->destroyPending_ = true;
        } else if (auto* c = dynamic_cast<Component*>(obj)) {
            c->destroyPending_ = true;
        }
    }
    destroys_.push_back({Ref<Object>(obj), at});
}

void Engine::RunDeferredDestroys() {
    if (destroys_.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (auto& d : destroys_) (d.at <= clock_.time + kTimeEpsilon ? due : later).push_back(d);
    // Swapped before any hook runs, so a destroy requested from OnDestroy lands in the new list
    // and waits for the next frame.
    destroys_.swap(later);
    for (auto& d : due) {
        Object* obj = d.target.get();
        // The target is already gone when it was scheduled twice, or when an earlier entry
        // destroyed its parent or game object.
        if (!obj) continue;
        if (auto* go = dynamic_cast<GameObject*>(obj))
            DestroyNow(go);
        else if (auto* c = dynamic_cast<Component*>(obj))
            DestroyComponentNow(c);
    }
}

void Engine::DisableForDestroy(GameObject* go) {
    for (auto& c : go->components_) {
        c->destroyPending_ = true;
        RefreshComponent(c.get());
    }
}

void Engine::CallOnDestroy(GameObject* go) {
    for (auto& up : go->components_) {
        Component* c = up.get();
        // Skips components already destroyed, so OnDestroy runs at most once for each. One that
        // never had its Awake gets no OnDestroy either, but is still marked destroyed.
        if (c->destroyed_) continue;
        StopRoutinesOf(c);
        CancelCalls(c, "");
        if (c->awoken_) {
            callbackScene_ = go->scene();
            Call(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        c->destroyed_ = true;
        componentsDirty_ = true;
    }
}

void Engine::DestroyNow(GameObject* root) {
    // Held as Refs because hooks run between the passes, and each pass tests whether the object
    // still exists.
    std::vector<Ref<GameObject>> subtree;
    auto collect = [&](auto&& self, GameObject* go) -> void {
        subtree.push_back(Ref<GameObject>(go));
        for (Transform* c : go->transform()->children()) self(self, c->gameObject());
    };
    collect(collect, root);
    for (auto& r : subtree)
        if (r) {
            r->destroyPending_ = true;
            r->activeInHierarchy_ = false;
        }
    // Every component of the subtree is disabled before the first OnDestroy, so an OnDisable can
    // still use its neighbours.
    for (auto& r : subtree)
        if (r) DisableForDestroy(r.get());
    for (auto& r : subtree)
        if (r) CallOnDestroy(r.get());
    callbackScene_ = nullptr;
    CompactComponents();
    // Free: detach the root, then drop every object of the subtree from its scene.
    root->transform_.DetachFromParent();
    for (auto& r : subtree) {
        GameObject* go = r.get();
        if (!go) continue;
        auto& objs = go->scene_->objects_;
        auto it = std::find_if(objs.begin(), objs.end(), [go](const auto& p) { return p.get() == go; });
        if (it != objs.end()) {
            // Taken out of the list before it is freed, so the scene's list is already consistent
            // when the object's destructor runs.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            objs.erase(it);
            // The children have their own entries in subtree and are freed on their own turns, so
            // the parent lets go of them first.
            doomed->transform_.children_.clear();
        }
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    c->destroyPending_ = true;
    RefreshComponent(c);
    StopRoutinesOf(c);
    CancelCalls(c, "");
    if (c->awoken_) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->destroyed_ = true;
    // Must come before the erase below: the game object's list owns the component, and erasing its
    // entry frees it while components_ and the hook lists could still point to it.
    CompactComponents();
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::UnloadScenes(std::vector<std::unique_ptr<Scene>> scenes) {
    // Objects of all the scenes are gathered into one list, so each pass covers every scene before
    // the next begins. The scenes own the objects, and clearing them at the end frees what is
    // left.
    std::vector<Ref<GameObject>> objs;
    for (auto& scene : scenes)
        if (scene)
            for (auto& o : scene->objects_) objs.push_back(Ref<GameObject>(o.get()));
    // Disable everything first, so OnDisable of one component still sees the others alive.
    for (auto& r : objs)
        if (r) r->destroyPending_ = true;
    for (auto& r : objs)
        if (r) DisableForDestroy(r.get());
    for (auto& r : objs)
        if (r) CallOnDestroy(r.get());
    callbackScene_ = nullptr;
    CompactComponents();
    scenes.clear();
}

void Engine::Shutdown() {
    // The destructor calls this as well, so a second call has to do nothing.
    if (shutDown_) return;
    // Quit: pause-free unload of every scene, then the services' final work (the last preference commit).
    for (Component* c : components_)
        if (c->activeEnabled_) Call(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    scenes_.UnloadAll();
    // Destroying a suspended coroutine frame runs the destructors of its locals. The services have
    // not been told to quit yet, so those destructors still find them working.
    for (auto& t : routines_)
        if (t->root) t->root.destroy();
    routines_.clear();
    calls_.clear();
    for (auto& s : services_) s->Quit();
    shutDown_ = true;
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Includes components registered since the last merge, so they hear of the pause too.
    // Repeating the current state returns above without calling any hook.
    MergeNewComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->activeEnabled_) Call(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
    for (auto& s : services_) s->ApplicationPause(paused);
}

void Engine::NotifySceneChanged() {
    for (auto& s : services_) s->SceneChanged();
}

// ---------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------
RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
    // An id of 0 means that no routine is running: it was refused here, or it ended before its
    // first wait.
    if (!owner || !routine.handle()) return 0;
    if (!owner->gameObject()->activeInHierarchy() || owner->destroyed_) {
        Debug::LogWarning("Routine couldn't be started because the game object '" +
                          owner->gameObject()->name() + "' is inactive");
        return 0;
    }
    auto task = std::make_unique<detail::RoutineTask>();
    task->owner = Ref<Component>(owner);
    task->id = nextRoutineId_++;
    auto h = routine.release();
    // The promise must know its task before the first resume.
    h.promise().task = task.get();
    task->root = h;
    task->leaf = h;
    detail::RoutineTask* raw = task.get();
    // Listed before it first runs, so a stop request made during that run finds it. The list holds
    // unique_ptrs, so raw stays valid when more routines are added.
    routines_.push_back(std::move(task));
    ResumeTask(*raw);  // runs synchronously up to the first wait
    RoutineId id = raw->id;
    if (raw->finished || raw->stopped) {
        // Leave it for the next cleanup; its frame may not be destroyed while a caller is on its stack.
        return 0;
    }
    return id;
}

void Engine::ResumeTask(detail::RoutineTask& task) {
    task.wait = detail::WaitKind::None;
    // Keeps ResumeRoutines from resuming or freeing this task while its frame is on the stack.
    task.running = true;
    Scene* saved = callbackScene_;
    if (Component* o = task.owner.get()) callbackScene_ = o->gameObject()->scene();
    task.leaf.resume();
    callbackScene_ = saved;
    task.running = false;
    // An exception that ended the routine is kept in the task and rethrown here only to read its
    // message, so it reaches the log and not the frame.
    if (task.finished && task.error) {
        try {
            std::rethrow_exception(task.error);
        } catch (const std::exception& e) {
            std::string who = task.owner ? task.owner->TypeName() : std::string("destroyed component");
            Debug::LogError("Routine of " + who + " ended with an exception: " + e.what());
        } catch (...) {
            Debug::LogError("Routine ended with an unknown exception");
        }
        task.error = nullptr;
    }
}

void Engine::ArmWait(detail::RoutineTask* task, detail::WaitKind kind, double seconds) {
    task->wait = kind;
    // Noted so that the wait cannot end in the frame that armed it.
    task->armedFrame = clock_.frameCount;
    // A scaled wait of 0.5 armed at time 2.0 ends at 2.5 on the game clock, so a timeScale of 0
    // holds it. A realtime wait follows unscaledTime and keeps counting.
    if (kind == detail::WaitKind::Scaled) task->until = clock_.time + seconds;
    if (kind == detail::WaitKind::Realtime) task->until = clock_.unscaledTime + seconds;
}

void Engine::ResumeRoutines(detail::WaitKind phase) {
    FramePhases::Scope gameplay(Phase::Gameplay);
    using detail::WaitKind;
    // The size is read again at each turn, so routines started by a resumed one are visited in
    // this same pass.
    for (size_t i = 0; i < routines_.size(); ++i) {
        detail::RoutineTask* t = routines_[i].get();
        if (t->finished || t->stopped || t->running) continue;
        if (!t->owner) {
            t->stopped = true;
            continue;
        }
        // A routine started in Update of frame 10 that waits one frame has armedFrame 10. The pass
        // later in frame 10 leaves it alone, and frame 11 resumes it. Predicate and operation
        // waits do not use this and may end in the same frame.
        bool later = clock_.frameCount > t->armedFrame;
        bool ready = false;
        if (phase == WaitKind::Frame) {
            switch (t->wait) {
                case WaitKind::Frame:
                    ready = later;
                    break;
                case WaitKind::Scaled:
                    ready = later && clock_.time + kTimeEpsilon >= t->until;
                    break;
                case WaitKind::Realtime:
                    ready = later && clock_.unscaledTime + kTimeEpsilon >= t->until;
                    break;
                case WaitKind::Until:
                    try {
                        ready = !t->predicate || t->predicate();
                    } catch (const std::exception& e) {
                        Debug::LogError(std::string("WaitUntil predicate: ") + e.what());
                        t->stopped = true;
                    }
                    break;
                case WaitKind::Operation:
                    ready = !t->operation || t->operation->isDone();
                    break;
                default:
                    break;
            }
        } else {
            // Fixed-step and end-of-frame waits end at the next pass of their kind, even within
            // the frame that armed them.
            ready = t->wait == phase;
        }
        // stopped is tested again because the predicate may have thrown or stopped this very
        // routine.
        if (ready && !t->stopped) ResumeTask(*t);
    }
    // Free finished and stopped routines.
    for (size_t i = 0; i < routines_.size();) {
        detail::RoutineTask* t = routines_[i].get();
        if ((t->finished || t->stopped) && !t->running) {
            auto root = t->root;
            t->root = {};
            // The task leaves the list before its coroutine is destroyed, so locals whose
            // destructors stop routines find a consistent list. doomed keeps the task alive until
            // then, because the promise points to it.
            std::unique_ptr<detail::RoutineTask> doomed = std::move(routines_[i]);
            routines_.erase(routines_.begin() + static_cast<long>(i));
            if (root) root.destroy();
        } else {
            ++i;
        }
    }
}

void Engine::StopRoutine(RoutineId id) {
    for (auto& t : routines_)
        if (t->id == id) t->stopped = true;
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& t : routines_)
        if (t->owner.get() == owner) t->stopped = true;
}

// ---------------------------------------------------------------------------
// Delayed calls
// ---------------------------------------------------------------------------
void Engine::ScheduleCall(Component* owner, std::string key, std::function<void()> fn, float delay,
                          float period) {
    if (!owner || owner->destroyed_) return;
    // Above 0 repeats and below 0 fires once. Zero is refused, since a repeating call would keep
    // the same due time for ever.
    if (period == 0.0f) {
        Debug::LogError("A repeating call needs a period above 0 (" + owner->TypeName() + ")");
        return;
    }
    const unsigned long long seq = nextCallSeq_++;
    // The sequence number keeps calls with the same due time apart and in scheduling order. At
    // time 5 with a delay of 1.5 the call is keyed at 6.5.
    calls_.emplace(CallKey{clock_.time + std::max(0.0f, delay), seq},
                   DelayedCall{Ref<Component>(owner), owner, std::move(key), std::move(fn), period});
}

void Engine::CancelCalls(const Component* owner, const std::string& key) {
    for (auto it = calls_.begin(); it != calls_.end();) {
        DelayedCall& c = it->second;
        // An empty key matches every call of the owner.
        if (c.ownerKey != owner || !(key.empty() || c.key == key)) {
            ++it;
        } else if (runningCalls_) {
            c.cancelled = true;  // the batch being run holds iterators: it drops the entry itself
            ++it;
        } else {
            it = calls_.erase(it);
        }
    }
}

bool Engine::HasCalls(const Component* owner, const std::string& key) const {
    for (const auto& [when, c] : calls_)
        if (!c.cancelled && c.ownerKey == owner && c.owner && (key.empty() || c.key == key)) return true;
    return false;
}

// The calls due by now, earliest first and equal times in the order they were
// scheduled; each fires once a frame at most. The calls are kept ordered by due
// time, so finding them costs only the due ones. A call scheduled while the
// batch runs waits for the next frame, and one cancelled by an earlier call of
// the batch does not fire.
void Engine::RunDelayedCalls() {
    FramePhases::Scope phase(Phase::Gameplay);
    if (calls_.empty()) return;
    std::vector<CallMap::iterator> due;
    const double now = clock_.time + kTimeEpsilon;
    for (auto it = calls_.begin(); it != calls_.end() && it->first.fireAt <= now; ++it) due.push_back(it);
    if (due.empty()) return;
    // From here on CancelCalls only marks entries, which keeps the iterators in due valid. New
    // calls may still be added, since inserting does not disturb them.
    runningCalls_ = true;
    for (CallMap::iterator it : due) {
        DelayedCall& c = it->second;
        if (c.cancelled) continue;
        Component* owner = c.owner.get();
        if (!owner) {
            c.cancelled = true;
            continue;
        }
        // A one-shot call counts as spent before it runs, so HasCalls no longer reports it from
        // inside the call.
        if (c.period <= 0) c.cancelled = true;
        std::function<void()> fn = c.fn;  // the call may cancel (and so drop) its own entry's function
        callbackScene_ = owner->gameObject()->scene();
        Call(owner, "delayed call", fn);
    }
    callbackScene_ = nullptr;
    runningCalls_ = false;
    // Drop the spent calls; a repeating one comes back at its next time, keeping its place among equals.
    for (CallMap::iterator it : due) {
        auto node = calls_.extract(it);
        DelayedCall& c = node.mapped();
        if (c.cancelled || !c.owner) continue;
        // Counted from the due time and not from now, so lateness does not add up. A call due at
        // 1.0 with period 0.5 that fires at 1.2 is next due at 1.5. One that has fallen further
        // behind fires once a frame until it catches up.
        node.key().fireAt += c.period;
        calls_.insert(std::move(node));
    }
}

}  // namespace engine
