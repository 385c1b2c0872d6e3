#pragma once
// The menu's page navigation: the main page, the mode page, the garage, the
// settings, the stores and the other pages, the header with the coin and
// experience badges, the sound, music and graphics toggles, the play button and
// the links to other apps, the store rating page and the privacy policy.
// Created by the menu scene builder with every page it made; published in
// `instance` so the other pages refresh the badges and switch pages through it.
//
// The page state is the pair (isMM, ists): the main page (true, false), a
// sub-page (false, false), or the video store opened from a coin shortfall
// (true, true), whose back leads to the garage.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class MainMenuScript : public engine::Component {
public:
    static engine::Ref<MainMenuScript> instance;

    // Pages: each a full-screen child of the menu canvas, one shown at a time
    // (the settings and exit panels are dialogs over the page below).
    engine::Ref<engine::GameObject> MMobject;         // the main page
    engine::Ref<engine::GameObject> LSSobject;        // the mode page
    engine::Ref<engine::GameObject> selectionPannel;  // the garage
    engine::Ref<engine::GameObject> settingsPannel, storePannel, watchVideoStore, exitPannel, headerPannel;
    engine::Ref<engine::GameObject> levelListPannel, careerLevelPannel, achievementsPannel,
        dailyRewardsPannel;
    // The flat sky and road behind the pages; hidden while the garage's showroom draws.
    std::vector<engine::Ref<engine::GameObject>> backdrop;

    // Header badges and their value labels.
    engine::Ref<engine::GameObject> COINSobject, XPobject;
    engine::Ref<engine::Text> coinsLabel, xpLabel;
    // Two-state indicators: child 0 the "off" look, child 1 the "on" look.
    engine::Ref<engine::GameObject> soundPannel, musicPannel;
    // Three graphics buttons (children 0, 1, 2); optional.
    engine::Ref<engine::GameObject> graphicPannel;

    int totalCoins = 0, totalXP = 0;  // the values last shown in the badges
    bool isMM = true;                 // the main page is the current page
    bool ists = false;                // the video store was opened from a coin shortfall

    void Awake() override;
    void Start() override;
    // Escape (a phone's back key) is the back button.
    void Update() override;

    // Re-reads coins and experience (experience never stored shows the coins) into the badges.
    void InitializeCoins();

    // Page navigation.
    void CarSelection();
    void Settings();
    void OpenStore();
    void WatchVideoStore();
    void CloseSettings();
    void PlayLevelSelection();
    void BacktoMM();
    // The other pages, entered like the mode page (back leads to the main page).
    void OpenLevelList();
    void OpenCareerLevels();
    void OpenAchievements();
    void OpenDailyRewards();
    // The video store as a page of its own (from the main page): back leads to the main page.
    void OpenVideoStorePage();

    // Opens the taxi gameplay behind the loading scene.
    void PlayLevel(int i);
    // Stores `a` under "GraphicVal" and applies it.
    void GraphicSettingButton(int a);
    // Show the off (child 0) or on (child 1) look of the toggle and store the choice.
    void SoundOff(engine::GameObject* btn);
    void SoundOn(engine::GameObject* btn);
    void MusicOff(engine::GameObject* btn);
    void MusicOn(engine::GameObject* btn);
    void MoreApps();
    void RateUs();
    void PrivacyPolicy();
    // 1 quits the application; 0 only hides the exit panel.
    void OnExit(int isQuit);

    // Opens a web or store address setting; an empty one only writes a debug line.
    static void OpenAddress(const std::string& url, const char* what);
    // "GraphicVal" -> engine quality level: 0 -> 3, 1 -> 4, anything else -> 5.
    static int EngineLevelOfGraphic(int value);

private:
    void ShowPage(engine::GameObject* page);
    // Shows the header over the main and mode pages, hides it over the others.
    void ShowHeader();
    void RefreshIndicators();
    void ApplyGraphics();
};
