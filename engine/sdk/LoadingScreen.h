#pragma once
// The loading-screen component: shows the named loading scene, then loads the
// target as the only scene and activates it automatically. The loading scene
// reads progress() for its bar. Lives on a persistent object it creates.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class LoadingScreen : public Component {
public:
    static void LoadScene(const std::string& target, const std::string& loadingScene = "LoadScreen");
    static float progress();
    static bool loading();

private:
    static LoadingScreen* Host();
    Routine Load(std::string target);
    float progress_ = 1.0f;
    bool loading_ = false;
};

}  // namespace engine
