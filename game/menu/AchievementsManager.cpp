/*
 * Derives the page from two profile flags per achievement, claimed and available, and keeps no
 * progress of its own. OnEnable calls Refresh, which sets each entry's marks and the badge from
 * those flags; ClaimAchievement changes the flags, pays the coins and updates just the one entry.
 * The static queries read only the profile, so they work without an instance.
 */
#include "game/menu/AchievementsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/MainMenu.h"
#include "game/menu/SoundManager.h"

engine::Ref<AchievementsManager> AchievementsManager::instance;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

bool AchievementsManager::IsClaimable(int i) {
    return ProfileKeys::AchievementClaimed.Get(i) == 0 && ProfileKeys::AchievementAvailable.Get(i) == 1;
}

bool AchievementsManager::AnyClaimable() {
    for (int i = 0; i < kCount; ++i)
        if (IsClaimable(i)) return true;
    return false;
}

std::string AchievementsManager::Progress(int i) {
    const auto part = [](int value, int goal, const char* unit) {
        // Clamps the count to the goal, so 12 deliveries out of 10 read "10/10" and a negative
        // value reads as 0.
        return std::to_string(std::clamp(value, 0, goal)) + "/" + std::to_string(goal) + unit;
    };
    // Integer division drops started minutes: 299 seconds count as 4 and show as "4/10 min".
    const int minutes = ProfileKeys::GameTime.Get() / 60;
    switch (i) {
        case 0:
            return part(ProfileKeys::CustomerDrop.Get(), 10, "");
        case 1:
            return part(minutes, 10, " min");
        case 3:
            return part(minutes, 20, " min");
        case 4:
            return part(ProfileKeys::CustomerDrop.Get(), 15, "");
        case 5:
            return part(ProfileKeys::GameEarnings.Get(), 5000, "");
        default:
            return "";
    }
}

void AchievementsManager::Awake() { instance = this; }

void AchievementsManager::OnEnable() { Refresh(); }

void AchievementsManager::Refresh() {
    for (int i = 0; i < static_cast<int>(achievements.size()); ++i) {
        const Achievements& entry = achievements[static_cast<size_t>(i)];
        // Tested before availability, so a claimed entry shows as claimed whatever its other flag
        // says.
        if (ProfileKeys::AchievementClaimed.Get(i) != 0) {
            SetShown(entry.claimedImage, true);
            SetShown(entry.claimButton, false);
            SetShown(entry.lockedImage, false);
            continue;
        }
        SetShown(entry.claimedImage, false);
        const bool available = ProfileKeys::AchievementAvailable.Get(i) == 1;
        SetShown(entry.claimButton, available);
        SetShown(entry.lockedImage, !available);
        if (!available && entry.progressText) {
            const std::string progress = Progress(i);
            // Achievements without a counter return an empty text, and the label still needs
            // something to show.
            entry.progressText->SetText(progress.empty() ? "Not yet" : progress);
        }
        if (available) canNotify = true;
    }
    SetShown(notification, canNotify);
    // Reset for the next refresh; otherwise one claimable entry would keep the badge on after it
    // had been claimed.
    canNotify = false;
}

void AchievementsManager::ClaimAchievement(int i) {
    if (i < 0 || i >= static_cast<int>(achievements.size())) {
        engine::Debug::LogWarning("AchievementsManager: no achievement " + std::to_string(i));
        return;
    }
    // Also stops a repeated click: the first claim leaves the flags at claimed 1 and available 0,
    // so a second call ends here without paying.
    if (!IsClaimable(i)) {
        engine::Debug::LogWarning("AchievementsManager: achievement " + std::to_string(i) +
                                  " is not claimable; nothing paid");
        return;
    }
    engine::Debug::Log("Claimed");
    // Both flags are written before the coins are paid, so a call arriving during the payout
    // already finds the entry claimed.
    ProfileKeys::AchievementClaimed.Set(i, 1);
    ProfileKeys::AchievementAvailable.Set(i, 0);
    const Achievements& entry = achievements[static_cast<size_t>(i)];
    // The entry is updated directly because Refresh would switch the badge back on if another
    // achievement were claimable.
    SetShown(entry.claimButton, false);
    SetShown(entry.lockedImage, false);
    SetShown(entry.claimedImage, true);
    DatabaseManager::EarnCoins(entry.reward);
    // Hidden even while others remain claimable: the page shows it again when it next opens.
    SetShown(notification, false);
    if (MainMenu* menu = MainMenu::instance.get()) menu->ShowCoins();
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect("purchaseClip");
}
