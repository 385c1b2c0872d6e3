// The menu's two reward pages: the seven achievements with their coins, and
// the seven days of the daily rewards with today's claim and the doubling video.
#include <array>
#include <string>

#include "content/game/GamePlayHudParts.h"
#include "content/game/MenuPages.h"
#include "content/game/UiKit.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/menu/AchievementsManager.h"
#include "game/menu/DailyPrizes.h"
#include "game/menu/DailyRewardsPanel.h"
#include "game/menu/MainMenu.h"

namespace content {
namespace {

using engine::ButtonStyle;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;
using engine::Vector2;

// What each achievement asks and pays, in achievement order.
struct AchievementText {
    const char* title;
    const char* description;
    int reward;  // coins
};
// The size comes from AchievementsManager::kCount. Too many rows fail to compile, but a missing
// row would be zero-filled, leaving null text pointers for the card builder to read. The row's
// position is the achievement's index throughout.
constexpr std::array<AchievementText, AchievementsManager::kCount> kAchievements{{
    {"First Fares", "Deliver 10 customers.", 500},
    {"On the Clock", "Drive for 10 minutes.", 500},
    {"Luxury Fleet", "Buy a premium vehicle in the garage.", 1500},
    {"Road Veteran", "Drive for 20 minutes.", 1000},
    {"Regular", "Deliver 15 customers.", 1500},
    {"Big Earner", "Earn 5000 from deliveries, 1000 a ride.", 2000},
    {"Level Master", "Unlock level 15.", 3000},
}};

using gameplay_hud::NoHit;

// A full-screen page under the menu canvas holding one dialog; returns the dialog's panel.
engine::Image* PageDialog(GameObject* canvas, const std::string& pageName, const std::string& title,
                          Vector2 size, GameObject** page) {
    *page = UiFactory::Node(canvas, pageName, UiRect::Fill())->gameObject();
    // The page is the full-screen parent and the panel only the dialog inside it. Callers need
    // both: the managing component and the show/hide state go on the page, while the contents go
    // on the panel.
    engine::Image* panel = UiFactory::Dialog(*page, pageName + "Dialog", title, size);
    // The page shows the balance in its own layout, at the left end of its title bar.
    engine::Text* balance = nullptr;
    // The badge call hands its label back through the last argument. The pointer is not kept,
    // because neither page writes the balance itself.
    gameplay_hud::BalanceBadge(panel->gameObject(), pageName + "Coins", "Coin",
                               UiRect::At(UiAnchor::TopLeft, {24, -18}, {300, 84}),
                               BalanceText::Balance::Coins, &balance);
    return panel;
}

// Coins with their icon, e.g. the reward of an entry or the prize of a day.
void CoinAmount(GameObject* parent, int coins, const UiRect& rect, int fontSize, const std::string& name) {
    GameObject* holder = UiFactory::Node(parent, name, rect)->gameObject();
    // The row's height sizes the icon as well as the text. In a 190 by 44 rect the coin is 44
    // square, and the label starts at 54 and gets the remaining 136 units.
    const float h = rect.size.y;
    NoHit(UiFactory::Icon(holder, "Coin", UiRect::At(UiAnchor::Left, {0, 0}, {h, h})));
    UiFactory::Label(holder, std::to_string(coins),
                     UiRect::At(UiAnchor::Left, {h + 10, 0}, {rect.size.x - h - 10, h}), fontSize,
                     UiPalette::ink, TextAnchor::MiddleLeft, true, "Amount");
}

// A side view of a prize vehicle: a taxi or an auto-rickshaw, in the taxi's colours.
void VehiclePicture(GameObject* parent, bool rickshaw, Vector2 at) {
    // All parts are placed inside this fixed 180 by 110 box, so `at` moves the whole picture and
    // nothing scales with the card.
    GameObject* pic = UiFactory::Node(parent, "VehiclePicture", UiRect::Center({180, 110}, at))->gameObject();
    // Only the body changes colour with the kind of vehicle. The rickshaw gets a green body under
    // a yellow canopy, and the taxi is yellow throughout, so `top` is read in the rickshaw branch
    // alone.
    const Color body = rickshaw ? Color::Hex(0x2FA84F) : UiPalette::taxiYellow, top = UiPalette::taxiYellow;
    const Color tyre = UiPalette::ink, glass = Color::Hex(0x9CC7E8);
    auto part = [pic](const char* name, UiAnchor a, Vector2 pos, Vector2 size, Color c) {
        NoHit(UiFactory::Panel(pic, UiRect::At(a, pos, size), c, name));
    };
    if (rickshaw) {
        part("Canopy", UiAnchor::Top, {10, 0}, {150, 30}, top);
        part("Post", UiAnchor::Top, {-55, -24}, {8, 50}, tyre);
        part("Body", UiAnchor::Bottom, {10, 22}, {150, 56}, body);
    } else {
        // The order of parts matters where they overlap: the window and the sign come after the
        // cabin so that they lie over it. The cabin spans 8 to 52 units from the top and the body
        // 38 to 88, so they join without a gap.
        part("Cabin", UiAnchor::Top, {0, -8}, {100, 44}, body);
        part("Window", UiAnchor::Top, {0, -16}, {80, 26}, glass);
        part("Sign", UiAnchor::Top, {0, 0}, {30, 12}, UiPalette::ink);
        part("Body", UiAnchor::Bottom, {0, 22}, {176, 50}, body);
    }
    const std::array<float, 2> wheels =
        rickshaw ? std::array<float, 2>{-50, 55} : std::array<float, 2>{-52, 52};
    for (float x : wheels) {
        NoHit(UiFactory::Icon(pic, "Circle", UiRect::At(UiAnchor::Bottom, {x, 0}, {44, 44}), tyre, "Wheel"));
        // The hub is centred on its wheel: 13 up plus half of 18 gives 22, which is half of the
        // wheel's 44. Changing either size means recomputing the 13.
        NoHit(UiFactory::Icon(pic, "Circle", UiRect::At(UiAnchor::Bottom, {x, 13}, {18, 18}),
                              Color::Hex(0xC9CDD3), "Hub"));
    }
}

// A round green check: the "claimed" mark.
GameObject* CheckMark(GameObject* parent, const UiRect& rect, const std::string& name) {
    engine::Image* back = NoHit(UiFactory::Icon(parent, "Circle", rect, UiPalette::accentGreen, name));
    // The tick scales with the circle: a 60-unit mark gets a 36-unit tick. Only the width is read,
    // so the rect is expected to be square.
    const float inner = rect.size.x * 0.6f;
    NoHit(UiFactory::Icon(back->gameObject(), "Check", UiRect::Center({inner, inner}), UiPalette::white,
                          "Check"));
    return back->gameObject();
}

// One achievement's card: star, title, what it asks, reward, and the claim
// button, the claimed mark or the "not yet" mark in the same place.
Achievements AchievementCard(GameObject* parent, int i, Vector2 at, AchievementsManager& manager) {
    // The index is not range-checked, so `i` must lie between 0 and kCount - 1, as the page
    // builder's loop guarantees.
    const AchievementText& text = kAchievements[static_cast<size_t>(i)];
    engine::Image* card = NoHit(UiFactory::Panel(parent, UiRect::Center({800, 132}, at), UiPalette::secondary,
                                                 "Achievement" + std::to_string(i)));
    GameObject* c = card->gameObject();
    NoHit(UiFactory::Icon(c, "Circle", UiRect::At(UiAnchor::Left, {20, 0}, {100, 100}), UiPalette::hudBadge,
                          "StarBack"));
    NoHit(UiFactory::Icon(c, "Star", UiRect::At(UiAnchor::Left, {35, 0}, {70, 70}), UiPalette::taxiYellow,
                          "Star"));
    UiFactory::Label(c, text.title, UiRect::At(UiAnchor::TopLeft, {140, -10}, {410, 48}), UiFontSizes::body,
                     UiPalette::ink, TextAnchor::MiddleLeft, true, "Title");
    UiFactory::Label(c, text.description, UiRect::At(UiAnchor::TopLeft, {140, -58}, {410, 70}),
                     UiFontSizes::label, UiPalette::inkSoft, TextAnchor::UpperLeft, false, "Description");
    CoinAmount(c, text.reward, UiRect::At(UiAnchor::TopRight, {-20, -12}, {190, 44}), UiFontSizes::body,
               "Reward");

    // The entry gathers the parts that change with the achievement's state. The claim button,
    // claimed mark and locked mark are all created visible on overlapping spots; none is hidden
    // here, and the page builder calls Refresh once every card is in the manager's list.
    Achievements entry;
    entry.reward = text.reward;
    const UiRect slot = UiRect::At(UiAnchor::BottomRight, {-20, 12}, {190, 66});
    // The click handler outlives this function, so it captures a Ref by value instead of the
    // reference parameter, and tests it at each click before calling the manager.
    engine::Ref<AchievementsManager> m(&manager);
    engine::Button* claim = UiFactory::MakeButton(c, "ClaimAchievement" + std::to_string(i) + "Button",
                                                  "Claim", slot, ButtonStyle::Success);
    OnClick(claim, [m, i] {
        if (m) m->ClaimAchievement(i);
    });
    entry.claimButton = claim;

    GameObject* claimed = UiFactory::Node(c, "Claimed", slot)->gameObject();
    CheckMark(claimed, UiRect::At(UiAnchor::Left, {0, 0}, {56, 56}), "ClaimedCheck");
    // The slot is 190 wide: the check takes 56 from the left and this text 126 from the right,
    // leaving 8 units between them.
    UiFactory::Label(claimed, "Claimed", UiRect::At(UiAnchor::Right, {0, 0}, {126, 56}), UiFontSizes::label,
                     Color::Hex(0x1E8C4A), TextAnchor::MiddleCenter, true, "Text");
    entry.claimedImage = claimed;

    // Wider than the slot to the left, so the progress ("3000/5000") fits on one line.
    GameObject* locked =
        UiFactory::Node(c, "NotYet", UiRect::At(UiAnchor::BottomRight, {-20, 12}, {224, 66}))->gameObject();
    NoHit(UiFactory::Icon(locked, "Lock", UiRect::At(UiAnchor::Left, {0, 0}, {40, 40}), UiPalette::inkSoft,
                          "Lock"));
    // The label is kept in the entry so its text can be replaced later; "Not yet" is only the
    // starting text. Its 176 units and the lock's 40 leave 8 free in the 224-wide holder.
    entry.progressText =
        UiFactory::Label(locked, "Not yet", UiRect::At(UiAnchor::Right, {0, 0}, {176, 56}),
                         UiFontSizes::label, UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "Text");
    entry.lockedImage = locked;
    return entry;
}

// The first object named `name` under `root`, depth first, or null.
GameObject* FindUnder(GameObject* root, const std::string& name) {
    // A child is tested before its own descendants, and a whole branch is searched before the next
    // sibling, so with duplicate names the first in that order wins. The root's own name is not
    // tested.
    for (engine::Transform* child : root->transform()->children()) {
        if (child->gameObject()->name() == name) return child->gameObject();
        if (GameObject* found = FindUnder(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// The notification badge: a red dot with "!" on the top-right corner of the
// main page's achievements button (when the main page was built first).
GameObject* NotificationBadge(GameObject* canvas) {
    // The link to the main page is by object name alone. If the button is renamed, or that page is
    // built later, the search yields null and the menu gets no badge.
    GameObject* button = FindUnder(canvas, "AchievementsButton");
    if (!button) return nullptr;
    // The offset pushes the 60-unit dot 14 units right and 18 up past the button's corner, so it
    // overhangs the button. Being a child of the button, it moves and hides with it.
    engine::Image* dot =
        NoHit(UiFactory::Icon(button, "Circle", UiRect::At(UiAnchor::TopRight, {14, 18}, {60, 60}),
                              UiPalette::accentRed, "AchievementsNotification"));
    UiFactory::Label(dot->gameObject(), "!", UiRect::Fill(), UiFontSizes::body, UiPalette::white,
                     TextAnchor::MiddleCenter, true, "Mark");
    return dot->gameObject();
}

// One day's card: its number, its prize and the claimed mark.
DailyRewardsPanel::Day DayCard(GameObject* parent, int day, Vector2 at) {
    // The result is dereferenced without a test, so `day` must be one that ForDay knows. Days
    // count from 1 here; the page builder passes 1 to kDays.
    const DailyPrize prize = *DailyPrizes::ForDay(day);
    DailyRewardsPanel::Day out;
    engine::Image* card = NoHit(UiFactory::Panel(parent, UiRect::Center({214, 330}, at), UiPalette::secondary,
                                                 "Day" + std::to_string(day)));
    GameObject* c = card->gameObject();
    UiFactory::Label(c, "Day " + std::to_string(day), UiRect::At(UiAnchor::Top, {0, -22}, {200, 50}),
                     UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, true, "DayNumber");
    // A prize is either coins or a vehicle, and the vehicle field is read only in the other
    // branch. Both branches fill the same places: a picture in the middle, the prize at 56 from
    // the bottom and its kind at 16.
    if (prize.IsCoins()) {
        NoHit(UiFactory::Icon(c, "Coin", UiRect::Center({110, 110}, {0, 10})));
        UiFactory::Label(c, std::to_string(prize.coins), UiRect::At(UiAnchor::Bottom, {0, 56}, {200, 48}),
                         UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, true, "Prize");
        UiFactory::Label(c, "coins", UiRect::At(UiAnchor::Bottom, {0, 16}, {200, 40}), UiFontSizes::label,
                         UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "PrizeKind");
    } else {
        const bool rickshaw = TaxiTemplates::IsRickshaw(prize.vehicle);
        VehiclePicture(c, rickshaw, {0, 10});
        UiFactory::Label(c, rickshaw ? "Rickshaw" : "New taxi",
                         UiRect::At(UiAnchor::Bottom, {0, 56}, {200, 48}), UiFontSizes::body, UiPalette::ink,
                         TextAnchor::MiddleCenter, true, "Prize");
        UiFactory::Label(c, "vehicle", UiRect::At(UiAnchor::Bottom, {0, 16}, {200, 40}), UiFontSizes::label,
                         UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "PrizeKind");
    }
    out.card = card;
    // Created after the prize so that it lies over the picture's lower right: a 110-unit coin
    // reaches 55 to the right of centre, and the mark spans 28 to 88. It starts visible on every
    // card.
    out.claimedMark = CheckMark(c, UiRect::Center({60, 60}, {58, -20}), "ClaimedMark");
    return out;
}

}  // namespace

// Builds the cards first, then the badge, then refreshes the manager, and hides the page last. The
// page is returned inactive, and showing it is left to the caller.
engine::GameObject* BuildAchievementsPage(engine::GameObject* canvas, const MenuPageHooks& hooks) {
    GameObject* page = nullptr;
    engine::Image* panel = PageDialog(canvas, "AchievementsPage", "Achievements", {1700, 760}, &page);
    GameObject* p = panel->gameObject();
    auto* manager = page->AddComponent<AchievementsManager>();
    // Two columns of cards under the title bar, in achievement order down each
    // column; the hint takes the last place of the second.
    const auto place = [](int slot) {
        // Slots 0 to 3 fill the left column and 4 to 7 the right. Slot 5, for instance, has row 1,
        // giving x 415 and y 160 - 146 = 14. The 146 step leaves 14 units between cards 132 high.
        return Vector2{slot < 4 ? -415.0f : 415.0f, 160.0f - static_cast<float>(slot % 4) * 146.0f};
    };
    // Cards must be appended in index order: the number each claim button passes to
    // ClaimAchievement is also the card's position in this list.
    for (int i = 0; i < AchievementsManager::kCount; ++i)
        manager->achievements.push_back(AchievementCard(p, i, place(i), *manager));
    // Slot 7 is free only because the seven achievements use slots 0 to 6. An eighth would land on
    // top of this hint.
    UiFactory::Label(p, "Claim each achievement once for its coins.", UiRect::Center({780, 130}, place(7)),
                     UiFontSizes::label, UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "Hint");
    // The badge shows from the menu's start, as the page would have set it.
    manager->notification = NotificationBadge(canvas);
    // Must follow the loop and the badge assignment, so that the refresh finds every card and the
    // notification in place.
    manager->Refresh();
    // The hook is copied because `hooks` is only a reference for the length of this call, while
    // the click handler lives on with the button. An empty hook makes the button do nothing.
    std::function<void()> back = hooks.backToMain;
    OnClick(CloseButton(panel, "AchievementsCloseButton"), [back] {
        if (back) back();
    });
    page->SetActive(false);
    return page;
}

// Builds the day cards, then two alternatives for the same spot under them: the claim button and
// the doubling group. The panel component receives references to all of these, and the page is
// returned inactive.
engine::GameObject* BuildDailyRewardsPage(engine::GameObject* canvas, const MenuPageHooks& hooks) {
    GameObject* page = nullptr;
    engine::Image* panel = PageDialog(canvas, "DailyRewardsPage", "Daily Rewards", {1700, 760}, &page);
    GameObject* p = panel->gameObject();
    auto* daily = page->AddComponent<DailyRewardsPanel>();
    // Day 4 sits in the centre: day 1 gets x = -3 * 232 = -696 and day 7 gets 696. Cards are 214
    // wide, which leaves 18 units between them. Day n is stored at index n - 1.
    for (int day = 1; day <= DailyPrizes::kDays; ++day)
        daily->days.push_back(DayCard(p, day, {(static_cast<float>(day) - 4.0f) * 232.0f, 45}));
    // Starts empty. At 160 from the bottom it clears the claim button, whose top edge is at 28 +
    // 112 = 140.
    daily->statusText =
        UiFactory::Label(p, "", UiRect::At(UiAnchor::Bottom, {0, 160}, {1500, 56}), UiFontSizes::body,
                         UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "DailyStatus");

    engine::Ref<DailyRewardsPanel> d(daily);
    engine::Button* claim = UiFactory::MakeButton(p, "ClaimDailyRewardButton", "Claim",
                                                  UiRect::At(UiAnchor::Bottom, {0, 28}, {440, 112}));
    OnClick(claim, [d] {
        if (d) d->ClaimToday();
    });
    daily->claimButton = claim;
    // MakeButton returns only the button, so its caption is looked up among the children; the
    // panel keeps it apart from the button itself.
    daily->claimLabel = claim->gameObject()->GetComponentInChildren<engine::Text>();

    // Uses the same rect as the claim button, so the two must not be shown together; the group is
    // therefore switched off below.
    GameObject* doubling =
        UiFactory::Node(p, "DailyRewardButton", UiRect::At(UiAnchor::Bottom, {0, 28}, {440, 112}))
            ->gameObject();
    IconLabelButtonParts twice = IconLabelButton(doubling, "DoubleRewardButton", "Video", "Double it!",
                                                 UiRect::Center({440, 112}), ButtonStyle::Success);
    // The menu is looked up at click time instead of being captured, so the button follows the
    // current instance and does nothing when there is none.
    OnClick(twice.button, [] {
        if (MainMenu* menu = MainMenu::instance.get()) menu->WatchVideoToDoubleReward();
    });
    daily->doubleButton = twice.button;
    // Both the button and its enclosing group are kept: hiding the group takes the button, icon
    // and caption away at once.
    daily->doubleGroup = doubling;
    doubling->SetActive(false);
    daily->onClaimed = hooks.refreshHeader;

    std::function<void()> back = hooks.backToMain;
    OnClick(CloseButton(panel, "DailyRewardsCloseButton"), [back] {
        if (back) back();
    });
    page->SetActive(false);
    return page;
}

}  // namespace content
