#include "content/game/GameScenes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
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

engine::Text* Label(const std::string& name, GameObject* parent, const std::string& text) {
    auto* t = GameObject::Create(name, parent)->AddComponent<engine::Text>();
    t->SetText(text);
    return t;
}

// A badge: child 0 the icon, child 1 the label.
GameObject* Badge(const std::string& name, GameObject* parent) {
    GameObject* b = Node(name, parent);
    Node("Icon", b);
    Label("Value", b, "0");
    return b;
}

}  // namespace

void BuildGamePlay(engine::Scene&) {
    GameObject* controller = GameObject::Create("GamePlayController");
    auto* timer = controller->AddComponent<TimerScript>();
    auto* g = controller->AddComponent<GamePlayScript>();

    GameObject* hud = Node("HUD", nullptr);
    g->rccButtons = Node("Controls", hud);
    g->gpButtons = Node("GamePlayButtons", hud);
    g->Coins = Badge("CoinsBadge", hud);
    g->XP = Badge("XPBadge", hud);
    g->FreeModeCoins = Node("FreeModeCoins", hud, false);
    GameObject* coinsBox = Node("FreeModeCoinsLabel", hud, false);
    g->coinsText = Label("CoinsText", coinsBox, "");
    GameObject* timerPanel = Node("TimerPanel", hud, false);
    timer->timeText = Label("TimeText", timerPanel, "");
    GameObject* fuelGauge = Node("FuelGauge", hud);
    g->fuelNeedle = Node("FuelNeedle", fuelGauge);
    GameObject* damageGauge = Node("DamageGauge", hud);
    g->DamageArrow = Node("DamageArrow", damageGauge);
    g->redLightParent = Node("RedLightNotices", hud);

    g->levelfailScreen = Node("LevelFailScreen", hud, false);
    g->levelcompleteScreen = Node("LevelCompleteScreen", hud, false);
    g->pauseScreen = Node("PauseScreen", hud, false);
    g->objectiveScreen = Node("ObjectiveScreen", hud, false);
    GameObject* objectivePanel = Node("Panel", g->objectiveScreen.get());
    Label("ObjectiveText", objectivePanel, "");
    g->rateScreen = Node("RateScreen", hud, false);
    g->loading = Node("Loading", hud, false);
    g->LoadingatStart = Node("LoadingAtStart", hud, true);
    g->FreeRickshwa = Node("FreeRickshwaOffer", hud, false);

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
