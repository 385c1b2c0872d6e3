/*
 * Builds objects into a scene's ownership and keeps activeInHierarchy_ equal to an object's own
 * activeSelf_ combined with its parent's state. Activation and reparenting both go through
 * RefreshHierarchy, which settles the flags and then has the engine run the callbacks. During
 * construction the flags still change, but those callbacks are not run.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // Components go first, while their object is still whole.
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    detail::EngineAccess e = detail::EngineAccess::Current();
    Scene* scene = parent ? parent->scene_ : nullptr;
    if (!scene) scene = e.constructionScene();
    if (!scene) scene = e.callbackScene();
    if (!scene) scene = e.scenes().DefaultScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    go->scene_ = scene;
    scene->objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&go->transform_);
        // A new object has activeSelf_ set and no components yet, so copying the parent's flag is
        // enough and no callback is due.
        go->activeInHierarchy_ = parent->activeInHierarchy_;
        go->transform_.MarkDirty();
    }
    e.NoteCreated(go);
    return go;
}

GameObject* GameObject::Find(const std::string& name) {
    for (Scene* s : Engine::Current().scenes().LoadedScenes())
        for (GameObject* go : s->Objects())
            if (go->activeInHierarchy_ && !go->destroyPending_ && go->name_ == name) return go;
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before registering and waking, so Awake can already reach its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    detail::EngineAccess e = detail::EngineAccess::Current();
    e.RegisterComponent(raw);
    // On an inactive object the component stays asleep until RefreshHierarchy reports the object
    // as activated.
    if (!e.constructing() && activeInHierarchy_) e.WakeComponent(raw);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_.parent_;
    RefreshHierarchy(p ? p->gameObject_->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent_;
    // An object follows its parent's scene, so a scene unload takes its whole hierarchy.
    Scene* target = p ? p->gameObject_->scene_ : scene_;
    // Comes before the refresh, so activation callbacks run after the change of scene.
    if (target != scene_) detail::EngineAccess::Current().MoveToScene(this, target);
    RefreshHierarchy(p ? p->gameObject_->activeInHierarchy_ : true);
}

void GameObject::RefreshHierarchy(bool parentActive) {
    // Flags of the whole subtree change first; callbacks run afterwards in
    // hierarchy order, so a callback never sees a half-updated subtree.
    std::vector<Ref<GameObject>> turnedOn, turnedOff;
    auto walk = [&](auto&& self, GameObject* go, bool pActive) -> void {
        bool now = pActive && go->activeSelf_;
        // An unchanged flag ends the descent, as nothing below it can change: switching on a
        // parent leaves a child with activeSelf_ false, and that child's subtree, untouched.
        if (now == go->activeInHierarchy_) return;
        go->activeInHierarchy_ = now;
        (now ? turnedOn : turnedOff).push_back(Ref<GameObject>(go));
        for (Transform* c : go->transform_.children_) self(self, c->gameObject_, now);
    };
    walk(walk, this, parentActive);
    detail::EngineAccess e = detail::EngineAccess::Current();
    if (e.constructing()) return;
    // An earlier callback may destroy a listed object or flip it again, so each one is fetched
    // through its Ref and its flag rechecked first.
    for (auto& r : turnedOff)
        if (GameObject* go = r.get(); go && !go->activeInHierarchy_) e.OnObjectDeactivated(go);
    for (auto& r : turnedOn)
        if (GameObject* go = r.get(); go && go->activeInHierarchy_) e.OnObjectActivated(go);
}

}  // namespace engine
