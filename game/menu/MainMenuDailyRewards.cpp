#include "game/menu/MainMenu.h"

// Stand-ins until the daily prizes are built.
void MainMenu::OnClaimPrizeDailyRewards(int) {}
void MainMenu::WatchVideoToDoubleReward() {}
void MainMenu::DoubleDailyReward() {}
void MainMenu::ListenForDailyClaims() {}
void MainMenu::StopListeningForDailyClaims() {}
