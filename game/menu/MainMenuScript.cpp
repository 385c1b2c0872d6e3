#include "game/menu/MainMenuScript.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/sdk/LoadingScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/SoundManager.h"

engine::Ref<MainMenuScript> MainMenuScript::instance;

namespace {

bool Up(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

engine::GameObject* Child(engine::GameObject* go, int index) {
    if (!go || index >= go->transform()->childCount()) return nullptr;
    return go->transform()->GetChild(index)->gameObject();
}

// Child 0 is the "off" look, child 1 the "on" look.
void ShowLook(engine::GameObject* toggle, bool on) {
    if (engine::GameObject* off = Child(toggle, 0)) off->SetActive(!on);
    if (engine::GameObject* onLook = Child(toggle, 1)) onLook->SetActive(on);
}

// A stored 0 shows the off look, 1 the on look; any other value leaves the toggle as it is.
void ShowStoredLook(engine::GameObject* toggle, int stored) {
    if (stored == 0 || stored == 1) ShowLook(toggle, stored == 1);
}

void ApplySoundToggles() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->ApplyToggles();
}

}  // namespace

void MainMenuScript::Awake() { instance = this; }

void MainMenuScript::Start() {
    engine::Time::SetTimeScale(1.0f);
    instance = this;
    InitializeCoins();
}

void MainMenuScript::Update() {
    if (engine::Input::GetKeyDown("Escape")) BacktoMM();
}

void MainMenuScript::InitializeCoins() {
    engine::SetActiveIfAlive(COINSobject, true);
    engine::SetActiveIfAlive(XPobject, true);
    // Both fall back to the balance as it stands (which also refreshes the profile's cache).
    const int balance = DatabaseManager::CoinBalance();
    totalCoins = ProfileKeys::Coins.Get(balance);
    totalXP = ProfileKeys::TotalXP.Get(balance);
    if (coinsLabel) coinsLabel->SetText(std::to_string(totalCoins));
    if (xpLabel) xpLabel->SetText(std::to_string(totalXP));
}

void MainMenuScript::ShowPage(engine::GameObject* page) {
    for (auto* p : {MMobject.get(), LSSobject.get(), selectionPannel.get(), settingsPannel.get(),
                    storePannel.get(), watchVideoStore.get(), levelListPannel.get(), careerLevelPannel.get(),
                    achievementsPannel.get(), dailyRewardsPannel.get()})
        if (p && p != page) p->SetActive(false);
    // The garage draws its showroom behind the interface: the flat backdrop would cover it.
    const bool garage = page && page == selectionPannel.get();
    for (auto& b : backdrop) engine::SetActiveIfAlive(b, !garage);
    if (page) page->SetActive(true);
    ShowHeader();
}

void MainMenuScript::ShowHeader() {
    // The other pages (garage, stores, prizes, level lists) show the balance in
    // their own layout, where the badges would cover their titles and buttons.
    engine::SetActiveIfAlive(headerPannel, Up(MMobject) || Up(LSSobject));
}

void MainMenuScript::CarSelection() {
    isMM = false;
    ShowPage(selectionPannel.get());
}

void MainMenuScript::Settings() {
    engine::SetActiveIfAlive(headerPannel, false);
    RefreshIndicators();
    // The three graphics buttons set levels 3 to 5; a page that offers the
    // engine's levels one by one (SettingScript) has no such panel, and opening
    // it must not override the level chosen there.
    if (graphicPannel) ApplyGraphics();
    isMM = false;
    // A dialog over the page below.
    engine::SetActiveIfAlive(settingsPannel, true);
    ShowHeader();
}

void MainMenuScript::OpenStore() {
    isMM = false;
    engine::SetActiveIfAlive(headerPannel, false);
    ShowPage(storePannel.get());
    ShowHeader();
}

void MainMenuScript::WatchVideoStore() {
    isMM = true;
    ists = true;
    ShowPage(watchVideoStore.get());
}

void MainMenuScript::CloseSettings() { engine::SetActiveIfAlive(settingsPannel, false); }

void MainMenuScript::PlayLevelSelection() {
    engine::SetActiveIfAlive(headerPannel, false);
    isMM = false;
    ShowPage(LSSobject.get());
    ShowHeader();
}

void MainMenuScript::OpenLevelList() {
    isMM = false;
    ShowPage(levelListPannel.get());
}

void MainMenuScript::OpenCareerLevels() {
    isMM = false;
    ShowPage(careerLevelPannel.get());
}

void MainMenuScript::OpenAchievements() {
    isMM = false;
    ShowPage(achievementsPannel.get());
}

void MainMenuScript::OpenDailyRewards() {
    isMM = false;
    ShowPage(dailyRewardsPannel.get());
}

void MainMenuScript::OpenVideoStorePage() {
    isMM = false;
    ists = false;
    ShowPage(watchVideoStore.get());
}

void MainMenuScript::BacktoMM() {
    // Hiding and showing the header re-reads its badges.
    engine::SetActiveIfAlive(headerPannel, false);
    if (!isMM) {
        ShowPage(MMobject.get());
        isMM = true;
    } else if (ists) {
        ShowPage(selectionPannel.get());
        isMM = false;
        ists = false;
    } else {
        engine::SetActiveIfAlive(exitPannel, true);
    }
    ShowHeader();
}

void MainMenuScript::PlayLevel(int) { engine::LoadingScreen::LoadScene("_GamePlay", "LoadScreen"); }

int MainMenuScript::EngineLevelOfGraphic(int value) {
    switch (value) {
        case 0:
            return 3;
        case 1:
            return 4;
    }
    return 5;
}

void MainMenuScript::GraphicSettingButton(int a) {
    ProfileKeys::GraphicVal.Set(a);
    ApplyGraphics();
}

void MainMenuScript::ApplyGraphics() {
    const int value = ProfileKeys::GraphicVal.Get();
    engine::QualitySettings::SetQualityLevel(EngineLevelOfGraphic(value));
    // The button of the level in force is the one that cannot be pressed.
    const int chosen = value == 0 || value == 1 ? value : 2;
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* b = Child(graphicPannel.get(), i))
            if (auto* button = b->GetComponent<engine::Button>()) button->interactable = i != chosen;
}

void MainMenuScript::RefreshIndicators() {
    ShowStoredLook(soundPannel.get(), ProfileKeys::SoundVal.Get());
    ShowStoredLook(musicPannel.get(), ProfileKeys::MusicVal.Get());
}

void MainMenuScript::SoundOff(engine::GameObject* btn) {
    ShowLook(btn, false);
    ProfileKeys::SoundVal.Set(0);
    ApplySoundToggles();
}

void MainMenuScript::SoundOn(engine::GameObject* btn) {
    ShowLook(btn, true);
    ProfileKeys::SoundVal.Set(1);
    ApplySoundToggles();
}

void MainMenuScript::MusicOff(engine::GameObject* btn) {
    ShowLook(btn, false);
    ProfileKeys::MusicVal.Set(0);
    ApplySoundToggles();
}

void MainMenuScript::MusicOn(engine::GameObject* btn) {
    ShowLook(btn, true);
    ProfileKeys::MusicVal.Set(1);
    ApplySoundToggles();
}

void MainMenuScript::OpenAddress(const std::string& url, const char* what) {
    // An address setting may be empty (no page configured): the button then does nothing.
    if (url.empty()) {
        engine::Debug::Log(std::string("Menu: no address set for ") + what);
        return;
    }
    engine::Application::OpenURL(url);
}

void MainMenuScript::MoreApps() { OpenAddress(GameConstants::_MoreApps, "more apps"); }
void MainMenuScript::RateUs() { OpenAddress(GameConstants::_RateUs, "rate us"); }
void MainMenuScript::PrivacyPolicy() { OpenAddress(GameConstants::_PrivacyPolicy, "the privacy policy"); }

void MainMenuScript::OnExit(int isQuit) {
    if (isQuit == 1)
        engine::Application::Quit();
    else
        engine::SetActiveIfAlive(exitPannel, false);
}
