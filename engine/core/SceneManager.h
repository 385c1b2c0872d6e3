#pragma once
// The registry of named scenes and the loading paths: direct (takes effect at
// the frame's load step), asynchronous, and additive asynchronous with held
// activation. Unknown names or indices write an error line and leave the
// current scenes running; their async operation completes at once as failed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;
class Engine;

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // buildIndex -1 registers a scene outside the build list.
    void Register(const std::string& name, int buildIndex, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const;
    std::string NameOfBuildIndex(int buildIndex) const;  // empty when none

    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    // Loads at once, outside a frame (application start, tests). Returns the scene or null.
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const;
    // Makes a loaded scene active; a name that is not loaded does nothing and returns false.
    bool SetActiveScene(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes in load order, the persistent scene last.
    std::vector<Scene*> LoadedScenes() const;
    Scene* persistentScene();
    // Wall-clock seconds the last completed load took to build and activate.
    double lastLoadSeconds() const { return lastLoadSeconds_; }

    // Advances pending loads; called once per frame at the load step.
    void ProcessLoads();
    // Unloads every scene, the persistent one too (application quit).
    void UnloadAll();
    // The scene new root objects go to when nothing more specific applies.
    Scene* DefaultScene();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool direct = false;
        int framesWaited = 0;
        std::unique_ptr<Scene> built;  // constructed, not yet activated
    };
    struct Entry {
        int buildIndex;
        SceneBuilder builder;
    };
    std::shared_ptr<AsyncOperation> Request(const std::string& name, LoadSceneMode mode, bool direct);
    std::unique_ptr<Scene> Build(const std::string& name);
    void Activate(Pending& p);
    void UnloadNonPersistent();

    Engine& engine_;
    std::map<std::string, Entry> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order
    std::unique_ptr<Scene> persistent_;
    std::vector<Pending> pending_;
    Scene* active_ = nullptr;
    double lastLoadSeconds_ = 0;

    friend class Engine;
};

}  // namespace engine
