/*
 * Draws the daily-rewards page from the service's status and passes claims on to it. Opening the
 * page, the one-second timer and a claim all end in Refresh, which sets every card, button and
 * text from one status value. The doubling offer is shared with the main menu through the
 * references handed over in OnEnable, and the status text reads the menu's coinsToAdd.
 */
#include "game/menu/DailyRewardsPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPalette.h"
#include "game/menu/DailyPrizes.h"
#include "game/menu/MainMenu.h"

namespace {

constexpr engine::Color kClaimedCard = engine::Color::Hex(0xD8F3E2);  // a pale success green
constexpr engine::Color kTodayCard = engine::Color::Hex(0xFFE69A);    // a pale taxi yellow
constexpr engine::Color kLaterCard = engine::UiPalette::secondary;

}  // namespace

void DailyRewardsPanel::OnEnable() {
    if (MainMenu* menu = MainMenu::instance.get()) {
        // Fills the menu's references only where they are empty, so ones already set are kept.
        if (!menu->doubleRewardBtn) menu->doubleRewardBtn = doubleButton;
        if (!menu->DailyRewardButton) menu->DailyRewardButton = doubleGroup;
    }
    sinceRefresh_ = 0;
    Refresh();
}

void DailyRewardsPanel::Update() {
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ < 1.0f) return;
    // Restarts from zero instead of carrying the remainder, so refreshes are at least a second
    // apart.
    sinceRefresh_ = 0;
    Refresh();
}

void DailyRewardsPanel::Refresh() {
    const engine::DailyRewards::Status today = engine::DailyRewards::Today();
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        const int day = i + 1;
        // Claimed days are counted from the start of the cycle: claimedInCycle 2 marks days 1 and
        // 2. The card colour tests this first, so the highlight goes to an unclaimed day.
        const bool claimed = day <= today.claimedInCycle;
        const Day& d = days[static_cast<size_t>(i)];
        if (d.claimedMark) d.claimedMark->SetActive(claimed);
        if (d.card)
            d.card->color = claimed                                 ? kClaimedCard
                            : (day == today.day && today.claimable) ? kTodayCard
                                                                    : kLaterCard;
    }
    if (claimButton) claimButton->gameObject()->SetActive(today.claimable);
    // The doubling offer shares the claim button's place: a new day's claim replaces it.
    if (today.claimable && doubleGroup) doubleGroup->SetActive(false);
    if (claimLabel) claimLabel->SetText("Claim day " + std::to_string(today.day));
    // The text is the last thing set, so a page without it still gets its cards and buttons.
    if (!statusText) return;
    // The order of the branches sets their priority: a ready claim comes first, then an open
    // doubling offer with coins pending, then a clock set back, and last what was claimed today. A
    // vehicle day gets its own message because it pays no coins.
    if (today.claimable)
        statusText->SetText("Day " + std::to_string(today.day) + " is ready. Come back every day for more!");
    else if (doubleGroup && doubleGroup->activeSelf() && MainMenu::instance &&
             MainMenu::instance->coinsToAdd > 0)
        statusText->SetText("Watch a video to double your " + std::to_string(MainMenu::instance->coinsToAdd) +
                            " coins!");
    else if (today.clockBehind)
        statusText->SetText("Your device's date is before your last claim. Check the clock.");
    else if (const auto prize = DailyPrizes::ForDay(today.day); prize && !prize->IsCoins())
        statusText->SetText("Your new vehicle is waiting in the garage. Come back tomorrow!");
    else
        statusText->SetText("Claimed for today. Come back tomorrow!");
}

void DailyRewardsPanel::ClaimToday() {
    // Only a positive day counts as a claim. The page is refreshed either way, and before
    // onClaimed runs.
    const int day = engine::DailyRewards::ClaimToday();
    Refresh();
    if (day > 0 && onClaimed) onClaimed();
}
