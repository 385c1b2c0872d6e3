#pragma once
// The menu's second controller: the privacy gate of a new profile, the live
// coin label, the settings and quit panels, the mode choice, the store and
// more-games links, the menu music, and the daily prizes with their doubling
// video. Created by the menu scene builder; published in `instance`.
// MainMenu.cpp holds the menu side, MainMenuDailyRewards.cpp the daily prizes.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class MainMenu : public engine::Component {
public:
    static engine::Ref<MainMenu> instance;

    engine::Ref<engine::GameObject> policyPanel, settingsPanel, quitPanel;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Button> doubleRewardBtn;
    engine::Ref<engine::GameObject> DailyRewardButton;
    int coinsToAdd = 0;  // the coins of the last coin prize of this menu visit
    // The last coin prize was doubled: a prize doubles once.
    bool coinsDoubled = false;

    void Awake() override;
    void Start() override;
    // Keeps `coinsText` on the stored balance.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Menu side (MainMenu.cpp).
    void Play();
    void OpenBikesPanel();
    void BackFromModeSelection();
    void SelectMode(int i);
    void OpenSettings();
    void CloseSettings();
    void RateUs();
    void MoreGame();
    void Quit();
    void QuitYes();
    void QuitNo();
    void ShowPrivacyDial();
    void PrivacyPolicyLink();
    void AcceptPolicy();
    void DeclinePolicy();
    // Shows the stored coin balance in `coinsText`.
    void ShowCoins();

    // Daily prizes (MainMenuDailyRewards.cpp).
    void OnClaimPrizeDailyRewards(int day);
    void WatchVideoToDoubleReward();
    void DoubleDailyReward();
    // Joins and leaves the daily-rewards component's claim event (from OnEnable/OnDisable).
    void ListenForDailyClaims();
    void StopListeningForDailyClaims();
};
