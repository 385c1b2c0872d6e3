#include "content/game/GameScenes.h"
#include "content/game/GamePlayHud.h"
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
    GameObject* controller = GameObject::Create("GamePlayController");
    auto* timer = controller->AddComponent<TimerScript>();
    auto* g = controller->AddComponent<GamePlayScript>();
    BuildGamePlayHud(*g, *timer);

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
