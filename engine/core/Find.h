#pragma once
// Searches over the active objects of every loaded scene (the persistent one
// last), first match in a stable order: scene load order, then creation order.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

template <class T>
T* FindObjectOfType() {
    for (Scene* s : Engine::Current().scenes().LoadedScenes())
        for (GameObject* go : s->Objects())
            if (go->activeInHierarchy() && !go->destroyPending())
                for (const auto& c : go->components())
                    if (T* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Scene* s : Engine::Current().scenes().LoadedScenes())
        for (GameObject* go : s->Objects())
            if (go->activeInHierarchy() && !go->destroyPending())
                for (const auto& c : go->components())
                    if (T* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
}

}  // namespace engine
