#include "content/city/CityGenerator.h"
#include "content/city/CityOverviewCamera.h"
#include "content/city/CityRoot.h"
#include "content/game/GameScenes.h"
#include "content/game/LoadingCover.h"
#include "content/templates/TrafficLooks.h"
#include "engine/core/GameObject.h"
#include "engine/traffic/TrafficManager.h"
#include "game/menu/LoadNextScene.h"
#include "game/menu/VehicleSelection.h"

namespace content {

// A city scene: its environment loader, the loading camera and interface shown
// while the gameplay is added, and the generated city, hidden until it is ready.
void BuildCity(engine::Scene&, bool night) {
    using engine::GameObject;
    GameObject* env = GameObject::Create("Environment");
    env->SetActive(false);
    CitySettings settings;
    settings.night = night;
    CityGenerator().Build(env, settings);
    // The city in play is the environment the gameplay reopens on restart and the
    // one whose weather it runs, however the city was opened.
    VehicleSelection::CurrentEnvName = night ? "CityNight" : "CityDay";
    VehicleSelection::nightenv = night;
    GameObject* cam = GameObject::Create("LoadingCamera");
    GameObject* canvas = BuildLoadingCover("LoadingCanvas", "Getting your taxi ready...");
    auto* loader = GameObject::Create("EnvironmentLoader")->AddComponent<LoadNextScene>();
    loader->Cam = cam;
    loader->CanvasObj = canvas;
    loader->Env = env;
    CityOverviewCamera* overview = CityOverviewCamera::Create();
    // Traffic and pedestrians wake with the city; until a taxi registers itself
    // they live around the overview camera.
    auto* traffic = GameObject::Create("TrafficManager", env)->AddComponent<engine::TrafficManager>();
    UseTemplatesForTraffic(*traffic);
    if (auto* root = env->GetComponent<CityRoot>()) root->layout.trafficRoot = traffic->gameObject();
    if (overview) traffic->SetPlayer(overview->gameObject());
}

}  // namespace content
