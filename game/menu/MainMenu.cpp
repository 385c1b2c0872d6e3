/*
 * Runs the main menu's everyday side: Start fills in missing profile defaults, applies the stored
 * volume and starts the music, and the button handlers open panels, store choices or open links.
 * The profile is the shared state, so choices made here reach other code through its keys.
 * Enabling and disabling the component joins and leaves the daily claim event in step.
 */
#include "game/menu/MainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMob.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/MainMenuScript.h"
#include "game/menu/SoundManager.h"

engine::Ref<MainMenu> MainMenu::instance;

namespace {

void Click() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayButtonSound();
}

}  // namespace

// The menu carries no banner: whatever the last scene left up goes.
void MainMenu::Awake() {
    instance = this;
    AdMob::RectbannerHide();
    AdMob::bannerHide();
}

void MainMenu::Start() {
    engine::Time::SetTimeScale(1.0f);
    // Only the key's presence counts: the panel returns on each start until AcceptPolicy writes
    // it.
    engine::SetActiveIfAlive(policyPanel, !engine::Prefs::HasKey(ProfileKeys::PrivacyPolicy.name));
    // Testing for the key rather than the value keeps a stored volume of 0. The default has to be
    // in place before SetVolume reads it below.
    if (!engine::Prefs::HasKey(ProfileKeys::MenuVolume.name)) ProfileKeys::MenuVolume.Set(1.0f);
    if (!engine::Prefs::HasKey(ProfileKeys::Controls.name)) ProfileKeys::Controls.Set(0);
    ShowCoins();
    engine::AudioListener::SetVolume(ProfileKeys::MenuVolume.Get());
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayMenuMusic();
    engine::Application::SetSleepTimeout(-1);
}

void MainMenu::Update() { ShowCoins(); }

void MainMenu::OnEnable() { ListenForDailyClaims(); }
void MainMenu::OnDisable() { StopListeningForDailyClaims(); }

void MainMenu::Play() { Click(); }
void MainMenu::OpenBikesPanel() { Click(); }
void MainMenu::BackFromModeSelection() { Click(); }

void MainMenu::SelectMode(int i) { ProfileKeys::Mode.Set(i); }

void MainMenu::OpenSettings() {
    engine::SetActiveIfAlive(settingsPanel, true);
    Click();
}

void MainMenu::CloseSettings() {
    engine::SetActiveIfAlive(settingsPanel, false);
    Click();
}

void MainMenu::RateUs() {
    MainMenuScript::OpenAddress("market://details?id=" + engine::Application::identifier(), "the store page");
    Click();
}

void MainMenu::MoreGame() {
    MainMenuScript::OpenAddress(
        DatabaseManager::instance ? DatabaseManager::instance->moreGamesURL : GameConstants::_MoreApps,
        "more games");
    Click();
}

void MainMenu::Quit() { engine::SetActiveIfAlive(quitPanel, true); }
void MainMenu::QuitYes() { engine::Application::Quit(); }
void MainMenu::QuitNo() { engine::SetActiveIfAlive(quitPanel, false); }

void MainMenu::ShowPrivacyDial() { engine::SetActiveIfAlive(policyPanel, true); }
void MainMenu::PrivacyPolicyLink() {
    MainMenuScript::OpenAddress(GameConstants::_PrivacyPolicy, "the privacy policy");
}

void MainMenu::AcceptPolicy() {
    engine::SetActiveIfAlive(policyPanel, false);
    ProfileKeys::PrivacyPolicy.Set(1);
}

void MainMenu::DeclinePolicy() { engine::Application::Quit(); }

void MainMenu::ShowCoins() {
    if (!coinsText) return;
    const std::string shown = std::to_string(DatabaseManager::CoinBalance());
    // Update calls this every frame, so the label is written only when the balance has changed.
    if (coinsText->text() != shown) coinsText->SetText(shown);
}
