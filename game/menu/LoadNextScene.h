#pragma once
// Environment loader of a city scene: adds "_GamePlay" on top of the city with
// activation held until the load reaches 0.9, and reveals the city when the
// gameplay controller calls HideAssets.
#include "engine/core/Component.h"

class LoadNextScene : public engine::Component {
public:
    engine::Ref<engine::GameObject> Cam;        // loading camera shown meanwhile
    engine::Ref<engine::GameObject> CanvasObj;  // loading interface shown meanwhile
    engine::Ref<engine::GameObject> Env;        // the city's visible content, hidden until ready

    void Start() override;
    engine::Routine LoadEnvironment();
    void HideAssets();
};
