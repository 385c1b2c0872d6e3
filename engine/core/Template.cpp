/*
 * Creates objects from templates and forwards destruction and scene moves to the engine. Each
 * Instantiate overload ends in Build, which brackets the builder, pose and active flag in one
 * construction.
 */
#include "engine/core/Template.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {
namespace {

GameObject* Build(const Template& t, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    detail::EngineAccess e = detail::EngineAccess::Current();
    // The first scene found wins: the parent's, the one under construction, the one whose callback
    // is running, then the default.
    Scene* target = parent ? parent->gameObject()->scene() : e.constructionScene();
    if (!target) target = e.callbackScene();
    if (!target) target = e.scenes().DefaultScene();
    e.BeginConstruction(target);
    GameObject* root = GameObject::Create(t.name, parent ? parent->gameObject() : nullptr);
    try {
        if (t.build) t.build(*root);
    } catch (const std::exception& ex) {
        Debug::LogError("Template '" + t.name + "' failed to build: " + ex.what());
    }
    // Applied after the builder, so a given world pose overrides whatever the builder set on the
    // root.
    if (pos) root->transform()->SetPosition(*pos);
    if (rot) root->transform()->SetRotation(*rot);
    // Set before construction ends, so the root is already inactive at that point.
    if (!t.active) root->SetActive(false);
    e.EndConstruction();
    return root;
}

}  // namespace

GameObject* Instantiate(const Template& t) { return Build(t, nullptr, nullptr, nullptr); }
GameObject* Instantiate(const Template& t, Transform* parent) { return Build(t, parent, nullptr, nullptr); }
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Build(t, parent, &position, &rotation);
}

void Destroy(Object* obj, float delay) {
    if (obj) detail::EngineAccess::Current().ScheduleDestroy(obj, delay);
}

void SurviveSceneLoads(GameObject* obj) {
    if (!obj) return;
    // The whole hierarchy moves, even when a child was passed.
    GameObject* root = obj->transform()->root()->gameObject();
    detail::EngineAccess e = detail::EngineAccess::Current();
    e.MoveToScene(root, e.scenes().persistentScene());
}

}  // namespace engine
