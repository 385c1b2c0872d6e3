#pragma once
// The achievements page's controller: seven milestones that gameplay and the
// menu screens mark as available in the profile, each paid once. Created by
// the achievements page builder on the page, which fills in `achievements`
// (index = achievement number); published in `instance`. Each time the page
// opens it shows which entries can be claimed and whether the notification
// badge shows; claiming pays the entry's coins and hides the badge until the
// page opens again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/menu/Achievements.h"

class AchievementsManager : public engine::Component {
public:
    static constexpr int kCount = 7;
    static engine::Ref<AchievementsManager> instance;

    std::vector<Achievements> achievements;
    engine::Ref<engine::GameObject> notification;  // badge shown while any entry can be claimed
    bool canNotify = false;                        // working flag of the refresh

    // Whether achievement i may be claimed now: marked available and never claimed.
    static bool IsClaimable(int i);
    // Whether any achievement may be claimed now, for a badge on the way into
    // the page (the main menu's achievements button).
    static bool AnyClaimable();
    // How far achievement i has come toward what gameplay counts, e.g. "7/10"
    // deliveries or "4/10 min"; empty for those a menu screen marks (2 and 6).
    static std::string Progress(int i);

    void Awake() override;
    void OnEnable() override;
    // Shows each entry's claim button or claimed mark, and the badge, from the profile.
    void Refresh();
    // Claims achievement i: bound to entry i's claim button. An i outside the
    // entries, or an entry already claimed or not available, pays nothing.
    void ClaimAchievement(int i);
};
