#include "content/game/GameScenes.h"
#include "engine/core/GameObject.h"
#include "game/menu/LoadNextScene.h"

namespace content {

// A city scene: its environment loader, the loading camera and interface shown
// while the gameplay is added, and the city content, hidden until it is ready.
void BuildCity(engine::Scene&, bool night) {
    using engine::GameObject;
    GameObject* env = GameObject::Create("Environment");
    GameObject* ground = GameObject::Create("Ground", env);
    ground->transform()->SetLocalScale({1000, 1, 1000});
    env->SetActive(false);
    GameObject* cam = GameObject::Create("LoadingCamera");
    GameObject* canvas = GameObject::Create("LoadingCanvas");
    auto* loader = GameObject::Create("EnvironmentLoader")->AddComponent<LoadNextScene>();
    loader->Cam = cam;
    loader->CanvasObj = canvas;
    loader->Env = env;
    (void)night;
}

}  // namespace content
