#include "game/menu/MainMenu.h"

#include "engine/ui/Text.h"

engine::Ref<MainMenu> MainMenu::instance;

// Stand-ins until the menu side is built.
void MainMenu::Awake() { instance = this; }
void MainMenu::Start() {}
void MainMenu::OnEnable() { ListenForDailyClaims(); }
void MainMenu::OnDisable() { StopListeningForDailyClaims(); }
void MainMenu::Play() {}
void MainMenu::OpenBikesPanel() {}
void MainMenu::BackFromModeSelection() {}
void MainMenu::SelectMode(int) {}
void MainMenu::OpenSettings() {}
void MainMenu::CloseSettings() {}
void MainMenu::RateUs() {}
void MainMenu::MoreGame() {}
void MainMenu::Quit() {}
void MainMenu::QuitYes() {}
void MainMenu::QuitNo() {}
void MainMenu::ShowPrivacyDial() {}
void MainMenu::PrivacyPolicyLink() {}
void MainMenu::AcceptPolicy() {}
void MainMenu::DeclinePolicy() {}
void MainMenu::ShowCoins() {}
