// The daily half of the main menu: it listens for the daily-rewards claim
// while the menu is enabled, pays the day's prize (DailyPrizes) and offers one
// video to double a coin prize.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/ui/Button.h"
#include "game/ads/RewardedAdsController.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/DailyPrizes.h"
#include "game/menu/MainMenu.h"
#include "game/menu/SoundManager.h"
#include "game/menu/VehicleSelection.h"

namespace {

// The purpose code of the doubling video.
constexpr int kDoubleRewardVideo = 9;

void AddCoins(int coins) {
    DatabaseManager::EarnCoins(coins);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect("purchaseClip");
}

// Through the garage when it is up (it stores the key and updates what it
// shows); otherwise straight in the profile, which the garage reads each time
// it opens, so a prize claimed before it exists holds.
void UnlockVehicle(int vehicle) {
    if (VehicleSelection* garage = VehicleSelection::instance.get())
        garage->UnlockCurrentVehicle(vehicle);
    else
        ProfileKeys::VehicleOwned.Set(vehicle, 1);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect("upgradeClip");
}

}  // namespace

void MainMenu::ListenForDailyClaims() {
    engine::Ref<MainMenu> self(this);
    engine::DailyRewards::AddClaimHandler(this, [self](int day) {
        if (self) self->OnClaimPrizeDailyRewards(day);
    });
}

void MainMenu::StopListeningForDailyClaims() { engine::DailyRewards::RemoveClaimHandler(this); }

void MainMenu::OnClaimPrizeDailyRewards(int day) {
    engine::Debug::Log("Day.... : " + std::to_string(day));
    const std::optional<DailyPrize> prize = DailyPrizes::ForDay(day);
    if (!prize) return;
    if (prize->IsCoins()) {
        AddCoins(prize->coins);
        ShowCoins();
        coinsToAdd = prize->coins;
        coinsDoubled = false;
        // The doubling offer shows after a coin prize.
        if (DailyRewardButton) DailyRewardButton->SetActive(true);
        if (doubleRewardBtn) doubleRewardBtn->interactable = true;
        return;
    }
    UnlockVehicle(prize->vehicle);
    if (doubleRewardBtn) {
        doubleRewardBtn->interactable = false;
        if (auto* animator = doubleRewardBtn->gameObject()->GetComponent<engine::Animator>())
            animator->SetEnabled(false);
    }
}

void MainMenu::WatchVideoToDoubleReward() { RewardedAdsController::Request(kDoubleRewardVideo); }

void MainMenu::DoubleDailyReward() {
    // One doubling per coin prize, however often the video reports its reward.
    if (!coinsDoubled && coinsToAdd > 0) {
        coinsDoubled = true;
        AddCoins(coinsToAdd);
        ShowCoins();
    }
    if (DailyRewardButton) DailyRewardButton->SetActive(false);
}
