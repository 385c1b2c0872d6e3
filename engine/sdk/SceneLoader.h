#pragma once
// The scene-loader component: opens a named scene as the only scene behind its
// own loading presentation, and remembers how long the last load took. Lives
// on a persistent object it creates on first use.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class SceneLoader : public Component {
public:
    // Starts loading `sceneName`; unknown names are logged and nothing changes.
    static void LoadLevel(const std::string& sceneName);
    static float progress();          // 0..1 of the load in progress (1 when idle)
    static double lastLoadSeconds();  // wall-clock seconds of the last finished load
    static bool loading();
    // The presentation (created with the loader on first use), for the interface to decorate.
    static GameObject* Presentation();

    // The presentation shown while loading; the interface decorates it.
    Ref<GameObject> presentation;

private:
    static SceneLoader* Host();
    Routine Load(std::string sceneName);
    float progress_ = 1.0f;
    bool loading_ = false;
    double lastSeconds_ = 0;
};

}  // namespace engine
