#pragma once
// A template ("prefab"): a named builder that fills a fresh root object with
// children and components. Instantiate runs it and returns the new root; the
// new objects wake (Awake/OnEnable) when the builder has finished, in creation order.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Transform;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool active = true;  // the root's active flag after instantiation
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(GameObject&)> build,
                                bool active = true) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build), active});
}

GameObject* Instantiate(const Template& t);
GameObject* Instantiate(const Template& t, Transform* parent);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const TemplateRef& t) { return t ? Instantiate(*t) : nullptr; }
inline GameObject* Instantiate(const TemplateRef& t, Transform* parent) {
    return t ? Instantiate(*t, parent) : nullptr;
}
inline GameObject* Instantiate(const TemplateRef& t, const Vector3& p, const Quaternion& r,
                               Transform* parent = nullptr) {
    return t ? Instantiate(*t, p, r, parent) : nullptr;
}

// Destroys an object (with its children) or a component at the end of the
// frame, or after `delay` scaled seconds. Null is ignored.
void Destroy(class Object* obj, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& r, float delay = 0.0f) {
    Destroy(static_cast<Object*>(r.get()), delay);
}
// Moves the object's root to the persistent scene so it survives scene loads.
void SurviveSceneLoads(GameObject* obj);

}  // namespace engine
