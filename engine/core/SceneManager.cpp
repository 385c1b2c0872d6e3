/*
 * Turns load requests into live scenes. A request only queues a Pending; ProcessLoads takes it
 * from there, building the scene through its registered builder and then activating it, while
 * LoadSceneNow skips the queue and activates on the spot. Ownership of a scene moves from the
 * Pending to scenes_, and on unload to the engine. active_ is a plain pointer to one of the scenes
 * in scenes_, so it is cleared or replaced whenever that list is emptied.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

// Registering a name again replaces its earlier index and builder.
void SceneManager::Register(const std::string& name, int buildIndex, SceneBuilder builder) {
    registry_[name] = Entry{buildIndex, std::move(builder)};
}

bool SceneManager::IsRegistered(const std::string& name) const { return registry_.count(name) > 0; }

std::string SceneManager::NameOfBuildIndex(int buildIndex) const {
    // Scenes outside the build list are stored with -1, so a negative index must not reach the
    // search or it would match one of them.
    if (buildIndex < 0) return {};
    // The map iterates in name order, so if two scenes share an index the alphabetically first
    // name wins.
    for (const auto& [name, e] : registry_)
        if (e.buildIndex == buildIndex) return name;
    return {};
}

std::shared_ptr<AsyncOperation> SceneManager::Request(const std::string& name, LoadSceneMode mode,
                                                      bool direct) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
        op->Fail("unknown scene " + name);
        return op;
    }
    Pending p;
    p.name = name;
    p.mode = mode;
    p.op = op;
    p.direct = direct;
    // Current scenes are untouched until ProcessLoads reaches this entry, so a caller may go on
    // using them for the rest of its own step.
    pending_.push_back(std::move(p));
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { Request(name, mode, true); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " cannot be loaded: the build list has no such index");
        return;
    }
    LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Request(name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " cannot be loaded: the build list has no such index");
        // The caller still gets an operation to look at, already failed, instead of a null
        // pointer.
        auto op = std::make_shared<AsyncOperation>();
        op->Fail("unknown build index " + std::to_string(buildIndex));
        return op;
    }
    return Request(name, mode, false);
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
        return nullptr;
    }
    Pending p;
    p.name = name;
    p.mode = mode;
    p.op = std::make_shared<AsyncOperation>();
    p.direct = true;
    Activate(p);
    return GetSceneByName(name);
}

// Runs the builder inside a construction bracket and returns a scene that is not yet in scenes_.
// The name must be registered, since at() throws otherwise; both loading paths check that first.
std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
    const Entry& e = registry_.at(name);
    auto scene = std::make_unique<Scene>(name, e.buildIndex);
    detail::EngineAccess(engine_).BeginConstruction(scene.get());
    // A std::exception from the builder is logged and goes no further, so the bracket is still
    // closed and the scene is returned with whatever it held by then.
    try {
        e.builder(*scene);
    } catch (const std::exception& ex) {
        Debug::LogError("Building scene '" + name + "' failed: " + ex.what());
    }
    detail::EngineAccess(engine_).EndConstruction();
    return scene;
}

// Makes a pending scene live: old scenes out, new one in, objects woken, operation completed. The
// order matters, because woken objects can already find their scene as loaded and listed.
void SceneManager::Activate(Pending& p) {
    auto start = std::chrono::steady_clock::now();
    // A scene built ahead of time sits in p.built, not in scenes_, so this unload does not touch
    // it.
    if (p.mode == LoadSceneMode::Single) UnloadNonPersistent();
    // Direct loads arrive here unbuilt; asynchronous ones were built by ProcessLoads.
    if (!p.built) p.built = Build(p.name);
    // Taken before the move below leaves p.built null.
    Scene* scene = p.built.get();
    scene->loaded_ = true;
    scenes_.push_back(std::move(p.built));
    // An additive scene becomes active only when no scene is.
    if (p.mode == LoadSceneMode::Single || !active_) active_ = scene;
    // Wake the new objects in creation order: all Awakes of the scene run before any Start.
    for (GameObject* go : scene->Objects())
        if (go->activeInHierarchy()) detail::EngineAccess(engine_).OnObjectActivated(go);
    lastLoadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Completed after the wake-up loop, so whoever sees the operation done finds the objects
    // awake.
    p.op->Complete();
    detail::EngineAccess(engine_).NotifySceneChanged();
}

void SceneManager::ProcessLoads() {
    // One step per pending load and frame. Async loads build at the second step
    // (progress 0.9) and activate once activation is allowed.
    std::vector<Pending> work;
    // Builders and woken objects may request further loads; those go into the now empty pending_
    // and cannot disturb the loop over work.
    work.swap(pending_);
    std::vector<Pending> keep;
    for (auto& p : work) {
        if (p.direct) {
            Activate(p);
            continue;
        }
        ++p.framesWaited;
        if (p.framesWaited == 1) {
            p.op->SetProgress(0.45f);
            keep.push_back(std::move(p));
            continue;
        }
        // An allowed asynchronous load reports 0.45 in step one, then builds and activates in step
        // two. If activation is held, the built scene travels along in keep, and step three and
        // later skip this block and only test the flag again.
        if (!p.built) {
            p.built = Build(p.name);
            p.op->SetProgress(0.9f);
        }
        if (p.op->allowSceneActivation)
            Activate(p);
        else
            keep.push_back(std::move(p));
    }
    // Loads requested during activation wait for the next frame.
    for (auto& p : pending_) keep.push_back(std::move(p));
    // Older held loads stay ahead of newly requested ones.
    pending_.swap(keep);
}

// The list and active_ are emptied before the engine gets the scenes, so code running during the
// unload no longer finds them here.
void SceneManager::UnloadNonPersistent() {
    std::vector<std::unique_ptr<Scene>> doomed;
    doomed.swap(scenes_);
    active_ = nullptr;
    detail::EngineAccess(engine_).UnloadScenes(std::move(doomed));
    detail::EngineAccess(engine_).NotifySceneChanged();
}

void SceneManager::UnloadAll() {
    pending_.clear();
    std::vector<std::unique_ptr<Scene>> doomed;
    doomed.swap(scenes_);
    // Goes last, after the ordinary scenes. persistent_ is null afterwards.
    if (persistent_) doomed.push_back(std::move(persistent_));
    active_ = nullptr;
    detail::EngineAccess(engine_).UnloadScenes(std::move(doomed));
}

Scene* SceneManager::GetActiveScene() const { return active_; }

bool SceneManager::SetActiveScene(const std::string& name) {
    // Only scenes_ is searched, so the persistent scene cannot be made active by name.
    for (auto& s : scenes_)
        if (s->name() == name && s->isLoaded()) {
            active_ = s.get();
            return true;
        }
    Debug::Log("SetActiveScene: scene '" + name + "' is not loaded");
    return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    if (persistent_ && persistent_->name() == name) return persistent_.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->isLoaded()) out.push_back(s.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

Scene* SceneManager::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>("Persistent", -1);
        persistent_->loaded_ = true;
        persistent_->persistent_ = true;
    }
    return persistent_.get();
}

// Never returns null, and may change state: with no active scene it promotes the first loaded one,
// and with none loaded it creates one.
Scene* SceneManager::DefaultScene() {
    if (active_) return active_;
    for (auto& s : scenes_)
        if (s->isLoaded()) return active_ = s.get();
    // Nothing loaded yet (tests, tools): an empty scene to hold new objects.
    auto s = std::make_unique<Scene>("Untitled", -1);
    // Set by hand because this scene does not pass through Activate.
    s->loaded_ = true;
    active_ = s.get();
    scenes_.push_back(std::move(s));
    return active_;
}

}  // namespace engine
