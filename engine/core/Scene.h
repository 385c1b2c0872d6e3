#pragma once
// A loaded scene: a name, a build index and the objects it owns, in creation
// order. Scenes are created and unloaded only by the SceneManager.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // False while the scene is still being built or waits for activation.
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object of the scene in creation order.
    std::vector<GameObject*> Objects() const;
    size_t objectCount() const { return objects_.size(); }

private:
    friend class Engine;
    friend class SceneManager;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
