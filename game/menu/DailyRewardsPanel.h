#pragma once
// The daily-rewards page's controller: shows the seven days of the cycle with
// the claimed ones marked and today's highlighted, and today's claim button or
// when to come back. Claiming goes through the daily-rewards service, whose
// claim event the main menu pays. Created by the daily page builder on the
// page; refreshes when the page opens and once a second while it shows, so
// the page follows the date turning at midnight.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class DailyRewardsPanel : public engine::Component {
public:
    // One day of the cycle on the page.
    struct Day {
        engine::Ref<engine::Image> card;              // tinted by its state
        engine::Ref<engine::GameObject> claimedMark;  // shown once claimed this cycle
    };

    std::vector<Day> days;  // index 0 is day 1
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> claimLabel;  // the claim button's label
    engine::Ref<engine::Text> statusText;  // what today holds
    // The doubling offer, handed to the main menu (its doubleRewardBtn and
    // DailyRewardButton) when the page opens, since the menu pays and doubles.
    engine::Ref<engine::Button> doubleButton;
    engine::Ref<engine::GameObject> doubleGroup;
    std::function<void()> onClaimed;  // after a claim was paid (the header's badges)

    void OnEnable() override;
    void Update() override;
    void Refresh();
    // The claim button: claims today's prize.
    void ClaimToday();

private:
    float sinceRefresh_ = 0;  // real seconds
};
