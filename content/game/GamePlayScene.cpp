#include "content/game/GameScenes.h"
#include "content/city/CityLayout.h"
#include "content/city/MinimapCamera.h"
#include "content/game/GamePlayHud.h"
#include "content/templates/TaxiTemplates.h"
#include "content/visuals/Visuals.h"
#include "engine/core/Find.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleFollowCamera.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/VehicleStandardInput.h"
#include "engine/core/GameObject.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/GamePlayScript.h"

namespace content {
namespace {

using engine::GameObject;

GameObject* Node(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(active);
    return go;
}

}  // namespace

void BuildGamePlay(engine::Scene&) {
    // The spawner comes first: the controller's creation reads the vehicle in play from it.
    auto* spawner = GameObject::Create("SpawnHandler")->AddComponent<SpawnHandler>();
    spawner->all_Taxis = TaxiTemplates::All();
    spawner->startPoints = [] {
        std::vector<std::pair<engine::Vector3, engine::Quaternion>> out;
        if (const CityLayout* city = CityLayout::Current())
            for (const CityPose& p : city->startPoints) out.push_back({p.position, p.rotation});
        return out;
    };
    spawner->onPlayerChanged = [](GameObject* car) {
        if (MinimapCamera* map = engine::FindObjectOfType<MinimapCamera>()) map->SetPlayer(car);
    };
    GameObject* cameraObj = GameObject::Create("RccCamera");
    AddCamera(cameraObj, 60.0f)->GetComponent<engine::Camera>()->depth = 1.0f;
    spawner->RccCamera = cameraObj->AddComponent<engine::VehicleFollowCamera>();

    GameObject* controller = GameObject::Create("GamePlayController");
    auto* timer = controller->AddComponent<TimerScript>();
    auto* g = controller->AddComponent<GamePlayScript>();
    BuildGamePlayHud(*g, *timer);
    if (g->rccButtons) spawner->inp = g->rccButtons->GetComponent<VehicleStandardInput>();

    g->PickPoints = Node("PickPoints", nullptr, false);
    g->Signals = Node("Signals", nullptr, false);
    g->TrafficData = Node("TrafficData", nullptr);
    g->rain = Node("Rain", nullptr, false);
    g->line = Node("RouteLine", nullptr);
    GameObject* effects = Node("Effects", nullptr);
    g->AllEffects.push_back(Node("CompleteEffect", effects, false));

    // The numbered career levels of the taxi level mode.
    GameObject* levels = Node("CareerLevels", nullptr);
    for (int i = 0; i < 5; ++i) {
        GameObject* root = Node("Level " + std::to_string(i + 1), levels, false);
        auto* props = root->AddComponent<LevelPropertiesCareerMode>();
        GameObject* start = Node("StartPosition", root);
        start->transform()->SetLocalPosition({20.0f * i, 0.5f, 0});
        props->StartPosition = start->transform();
        GameObject* target = Node("StartPointTarget", root);
        Node("Marker", target);
        Node("Target", target)->transform()->SetLocalPosition({0, 0, 100.0f + 40.0f * i});
        props->StartPointTarget = target->transform();
        g->Levels.push_back(root);
    }
}

}  // namespace content
