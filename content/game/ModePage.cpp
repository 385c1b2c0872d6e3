/*
 * Lays out seven mode cards on one panel, with two list panels that open over it. A tap either
 * stores the choice and asks the main menu for the garage or a level list, or goes to the
 * LevelSelectionHandler, which also takes the taps of the mission and driving-test lists. That
 * handler and the ModeUnlockHandler are components of the page itself, and the builders fill their
 * fields with the cards, price buttons, locks and panels. Callbacks run long after building has
 * ended, so they hold Ref handles tested before use, or copies, never references to the builder's
 * parameters.
 */
#include <string>

#include "content/game/MainPage.h"
#include "content/game/PromoPanel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectMask.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/LevelSelectionHandler.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenuScript.h"
#include "game/menu/ModeSelectionScript.h"
#include "game/menu/ModeUnlockHandler.h"
#include "game/promo/GameLink2Handler.h"
#include "game/promo/GameLink3Handler.h"

// The mode page: the taxi modes (free, career, taxi levels, missions, driving
// tests) and the stunt and parking levels, with their prices and locks, and the
// mission and driving-test lists.
namespace content::main_menu {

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

namespace {

// Width and height of a mode card. BuildModePage spaces columns 380 apart and rows 340 apart,
// which leaves gaps of 40 and 50, so a larger card needs wider steps there too. The 310 wide
// labels inside leave 15 free on either side.
constexpr Vector2 kCard{340, 290};

// A mode card: a big button with a name and a line saying what it is.
engine::Button* Card(GameObject* panel, const std::string& name, const std::string& title,
                     const std::string& text, Vector2 at, std::function<void()> onClick) {
    // The button's own caption stays empty because the card needs two texts in different sizes,
    // added below as children.
    engine::Button* card =
        UiFactory::MakeButton(panel, name, "", UiRect::Center(kCard, at), ButtonStyle::Secondary);
    GameObject* c = card->gameObject();
    UiFactory::Label(c, title, UiRect::At(UiAnchor::Top, {0, -22}, {310, 60}), UiFontSizes::body,
                     UiPalette::ink, TextAnchor::MiddleCenter, true, "Name");
    UiFactory::Label(c, text, UiRect::At(UiAnchor::Top, {0, -82}, {310, 80}), UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "About");
    OnClick(card, std::move(onClick));
    return card;
}

// The price button over the foot of a card bought with coins.
GameObject* PriceButton(engine::Button* card, const std::string& name, int price, std::function<void()> buy) {
    // A child of the card, so it draws over it and takes the taps on that area. Its top edge lies
    // 100 above the card's foot, or 190 below the card's top, clear of the description, which ends
    // at 162.
    IconLabelButtonParts b = IconLabelButton(card->gameObject(), name, "Coin", std::to_string(price),
                                             UiRect::At(UiAnchor::Bottom, {0, 16}, {300, 84}));
    OnClick(b.button, std::move(buy));
    return b.button->gameObject();
}

// A lock over a card that opens after `rides` deliveries or one video: the
// card's name stays readable on it.
GameObject* Lock(engine::Button* card, const std::string& name, const std::string& title, int rides,
                 int videoPurpose) {
    // The cover fills the card and is a child of it. The shade is nearly opaque and hides the
    // card's own texts, which is why the title is written again at the same place and size.
    GameObject* lock = UiFactory::Node(card->gameObject(), name, UiRect::Fill())->gameObject();
    UiFactory::Panel(lock, UiRect::Fill(), Color::Hex(0x1E2430, 0.94f), "Shade");
    UiFactory::Label(lock, title, UiRect::At(UiAnchor::Top, {0, -22}, {310, 60}), UiFontSizes::body,
                     UiPalette::white, TextAnchor::MiddleCenter, true, "Name");
    UiFactory::Icon(lock, "Lock", UiRect::At(UiAnchor::TopLeft, {14, -26}, {46, 46}), UiPalette::taxiYellow,
                    "LockIcon")
        ->raycastTarget = false;
    UiFactory::Label(lock, "Open after " + std::to_string(rides) + " rides, or now with a video",
                     UiRect::At(UiAnchor::Top, {0, -82}, {310, 80}), UiFontSizes::label, UiPalette::white,
                     TextAnchor::MiddleCenter, false, "LockText");
    IconLabelButtonParts video =
        IconLabelButton(lock, name + "VideoButton", "Video", "Watch",
                        UiRect::At(UiAnchor::Bottom, {0, 16}, {300, 84}), ButtonStyle::Success);
    CodedVideoButton(video.button, videoPurpose);
    // Turns off the card's button but leaves its object active, so the cover and its video button
    // still show. Hiding the cover alone does not make the card respond again: the button has to
    // be enabled too.
    card->SetEnabled(false);
    return lock;
}

// A list page over the mode panel: a title, a back button, returned hidden.
engine::Image* ListPanel(GameObject* page, const std::string& name, const std::string& title,
                         LevelSelectionHandler& handler) {
    engine::Ref<LevelSelectionHandler> h(&handler);
    engine::Image* panel =
        UiFactory::Panel(page, UiRect::Center({1560, 720}, {0, -80}), UiPalette::panel, name);
    UiFactory::Label(panel->gameObject(), title, UiRect::At(UiAnchor::Top, {0, -30}, {1000, 80}),
                     UiFontSizes::title, UiPalette::ink, TextAnchor::MiddleCenter, true, "Title");
    OnClick(CloseButton(panel, name + "BackButton"), [h] {
        if (h) h->BackToModes();
    });
    // Starts hidden so the mode cards show first. The caller stores the panel in the handler,
    // whose BackToModes the back button calls.
    panel->gameObject()->SetActive(false);
    return panel;
}

// A level button of a list: its number, its goal and its time or level.
engine::Button* LevelButton(GameObject* row, const std::string& name, const std::string& title,
                            const std::string& goal, const UiRect& rect, std::function<void()> play) {
    // Text widths follow the button's width, so both lists can share this builder: a 380 wide
    // mission button gets a 360 wide title and a 350 wide goal.
    engine::Button* b = UiFactory::MakeButton(row, name, "", rect);
    UiFactory::Label(b->gameObject(), title, UiRect::At(UiAnchor::Top, {0, -20}, {rect.size.x - 20, 60}),
                     UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, true, "Name");
    UiFactory::Label(b->gameObject(), goal, UiRect::At(UiAnchor::Top, {0, -90}, {rect.size.x - 30, 250}),
                     UiFontSizes::label, UiPalette::ink, TextAnchor::UpperCenter, false, "Goal");
    // Shown while the level is not open yet (LevelSelectionHandler).
    GameObject* locked =
        UiFactory::Node(b->gameObject(), "Locked", UiRect::At(UiAnchor::Bottom, {0, 24}, {240, 64}))
            ->gameObject();
    UiFactory::Icon(locked, "Lock", UiRect::At(UiAnchor::Left, {0, 0}, {52, 52}), UiPalette::ink, "LockIcon")
        ->raycastTarget = false;
    UiFactory::Label(locked, "Locked", UiRect::At(UiAnchor::Right, {0, 0}, {170, 60}), UiFontSizes::body,
                     UiPalette::ink, TextAnchor::MiddleLeft, true, "LockText");
    OnClick(b, std::move(play));
    return b;
}

// Builds one button per entry of the missionsObjective table, side by side in a row wider than its
// window, then gives the handler the row to slide and the arrows that slide it. Levels count from
// 1, both in the lookups and in the button names.
void BuildMissionList(GameObject* page, LevelSelectionHandler& handler) {
    engine::Ref<LevelSelectionHandler> h(&handler);
    engine::Image* panel = ListPanel(page, "MissionPanel", "Missions", handler);
    GameObject* p = panel->gameObject();
    // The row scrolls inside a clipped window; the arrows move it end to end.
    GameObject* window =
        UiFactory::Node(p, "MissionWindow", UiRect::Center({1180, 440}, {0, -40}))->gameObject();
    // Clips the row to the window. At 1180 wide it shows exactly three buttons and the two gaps
    // between them (3 * 380 + 2 * 20), so changing kWidth or kGap calls for a new window width.
    window->AddComponent<engine::RectMask>();
    const int count = static_cast<int>(GameConstants::missionsObjective.size());
    constexpr float kWidth = 380, kGap = 20;
    // The row is anchored at the window's left edge and takes 400 for each mission: with 5
    // missions it is 2000 wide, the last 20 being an empty gap.
    engine::RectTransform* row = UiFactory::Node(
        window, "MissionRow", UiRect::At(UiAnchor::Left, {0, 0}, {count * (kWidth + kGap), 440}));
    for (int level = 1; level <= count; ++level) {
        // Both lookups hand back their result through the second argument, so these are declared
        // afresh for each level and nothing carries over from the one before.
        float seconds = 0;
        std::string goal;
        GameConstants::MissionTime(level, seconds);
        GameConstants::MissionObjective(level, goal);
        // Level 1 sits at x 0, level 2 at 400, level 3 at 800. The time is cut to whole seconds,
        // so 90.5 would read "90 s". The callback copies the level, as the loop variable is gone
        // by the time of a tap.
        LevelButton(row->gameObject(), "MissionLevelButton" + std::to_string(level),
                    "Mission " + std::to_string(level),
                    goal + "\n" + std::to_string(static_cast<int>(seconds)) + " s",
                    UiRect::At(UiAnchor::Left, {(level - 1) * (kWidth + kGap), 0}, {kWidth, 420}),
                    [h, level] {
                        if (h) h->MissionsPlayLevel(level);
                    });
    }
    handler.missionPannel = row;
    handler.missionSelectionPannel = p;
    handler.missionLeftBtn = UiFactory::IconButton(p, "MissionLeftButton", "ArrowLeft",
                                                   UiRect::At(UiAnchor::Left, {20, -40}, {100, 100}));
    // The row starts at its left end, so there is nothing to move back to yet.
    handler.missionLeftBtn->interactable = false;
    OnClick(handler.missionLeftBtn.get(), [h] {
        if (h) h->MissionMoveLeft();
    });
    handler.missionRightButton = UiFactory::IconButton(p, "MissionRightButton", "ArrowRight",
                                                       UiRect::At(UiAnchor::Right, {-20, -40}, {100, 100}));
    OnClick(handler.missionRightButton.get(), [h] {
        if (h) h->MissionMoveRight();
    });
}

// Same plan as the mission list but without a window or arrows: the whole row is on show at once.
void BuildDrivingTestList(GameObject* page, LevelSelectionHandler& handler) {
    engine::Ref<LevelSelectionHandler> h(&handler);
    engine::Image* panel = ListPanel(page, "DrivingTestPanel", "Driving Tests", handler);
    GameObject* p = panel->gameObject();
    GameObject* row =
        UiFactory::Node(p, "DrivingTestRow", UiRect::Center({1260, 420}, {0, -40}))->gameObject();
    const int count = static_cast<int>(GameConstants::drivingtestObjective.size());
    for (int level = 1; level <= count; ++level) {
        std::string goal;
        GameConstants::DrivingTestObjective(level, goal);
        // Placed around level 2: levels 1, 2 and 3 land at -430, 0 and 430 and span 1250 of the
        // row's 1260. A fourth would be centred at 860, beyond the row's edge at 630, so more
        // tests need another layout.
        LevelButton(row, "DrivingTestLevelButton" + std::to_string(level), "Test " + std::to_string(level),
                    goal, UiRect::Center({390, 420}, {(level - 2) * 430.0f, 0}), [h, level] {
                        if (h) h->DrivingTestPlayLevel(level);
                    });
    }
    handler.drivingTestButtons = row;
    handler.drivingTestPannel = p;
}

}  // namespace

// Creates the handlers first, because the cards' callbacks and the list builders need them, then
// the cards with their price buttons and locks, and the overlaying lists at the end.
GameObject* BuildModePage(GameObject* canvas, MainMenuScript& menu, MainMenu& gate,
                          const MenuPageHooks& hooks) {
    engine::Ref<MainMenuScript> m(&menu);
    engine::Ref<MainMenu> g(&gate);
    GameObject* page = Page(canvas, "ModePage", false);
    PageTitle(page, "Choose a mode");
    OnClick(PageBackButton(page, "ModeBackButton"), [m] {
        if (m) m->BacktoMM();
    });
    auto* handler = page->AddComponent<LevelSelectionHandler>();
    engine::Ref<LevelSelectionHandler> h(handler);
    auto* locks = page->AddComponent<ModeUnlockHandler>();
    page->AddComponent<ModeSelectionScript>()->_canvas = canvas->GetComponent<engine::Canvas>();

    engine::Image* panel =
        UiFactory::Panel(page, UiRect::Center({1580, 720}, {0, -70}), UiPalette::panel, "ModePanel");
    GameObject* p = panel->gameObject();
    handler->modeSelectionPannel = p;
    // Card centres relative to the panel. The top row uses x -570, -190, 190 and 570. The three
    // cards below sit half a step in, at -380, 0 and 380, which keeps both rows centred.
    const float x0 = -570, dx = 380, top = 175, bottom = -165;

    // A mode that opens the garage stores the mode first.
    auto toGarage = [g, openGarage = hooks.openGarage](int mode) {
        // Returns the click callback for one mode. The openGarage hook is copied in because the
        // hooks belong to the caller and may be gone when the card is tapped.
        return [g, openGarage, mode] {
            if (g) g->SelectMode(mode);
            if (openGarage) openGarage();
        };
    };
    Card(p, "FreeModeButton", "Free Ride", "Customers wait all over the city", {x0, top}, toGarage(0));
    handler->careerMode =
        Card(p, "CareerModeButton", "Career", "Fares from fixed pick points", {x0 + dx, top}, toGarage(1));
    // Sits on the career card but is a button of its own, so buying and playing are separate taps.
    // The handler keeps both, and the price shown comes from its own constant.
    handler->careerUnlockButton = PriceButton(handler->careerMode.get(), "CareerUnlockButton",
                                              LevelSelectionHandler::kCareerModePrice, [h] {
                                                  if (h) h->UnlockCareerMode();
                                              });
    // Stores mode 2 like the garage cards store theirs, but goes to the career level list, where a
    // level is picked first.
    Card(p, "LevelModeButton", "Taxi Levels", "Numbered rides to beat in turn", {x0 + 2 * dx, top}, [g, m] {
        if (g) g->SelectMode(2);
        if (m) m->OpenCareerLevels();
    });
    handler->missionMode =
        Card(p, "MissionModeButton", "Missions", "Timed jobs, each with a goal", {x0 + 3 * dx, top}, [h] {
            if (h) h->MissionModeClicked();
        });
    handler->missionUnlockButton = PriceButton(handler->missionMode.get(), "MissionUnlockButton",
                                               LevelSelectionHandler::kMissionModePrice, [h] {
                                                   if (h) h->UnlockMissionMode();
                                               });
    handler->drivingTestMode = Card(p, "DrivingTestModeButton", "Driving Test", "Drive clean and hit nothing",
                                    {x0 + 0.5f * dx, bottom}, [h] {
                                        if (h) h->DrivingLicenseModeClicked();
                                    });
    handler->drivingTestUnlockButton = PriceButton(handler->drivingTestMode.get(), "DrivingTestUnlockButton",
                                                   LevelSelectionHandler::kDrivingTestModePrice, [h] {
                                                       if (h) h->UnlockDrivingtestMode();
                                                   });
    // The stunt and parking courses open with the rides delivered, or a video each.
    // The second lock (the free-mode lock, 10 rides or video 13) guards the stunt
    // courses: the taxi's free ride is a newcomer's first ride and always open.
    auto levels = [m](int family) {
        return [m, family] {
            // The family, 0 for stunts and 1 for parking, is stored before the list opens, since
            // both cards lead to the same page.
            ProfileKeys::LevelMode.Set(family);
            if (m) m->OpenLevelList();
        };
    };
    engine::Button* stunts =
        Card(p, "StuntModeButton", "Stunts", "Ramps, jumps and a clock", {x0 + 1.5f * dx, bottom}, levels(0));
    // The text shows the constant plus one: a value of 9 reads "Open after 10 rides". Changing the
    // constant therefore changes the text with it.
    locks->FreeModeLock = Lock(stunts, "StuntModeLock", "Stunts", ModeUnlockHandler::kFreeDeliveries + 1, 13);
    engine::Button* parking = Card(p, "ParkingModeButton", "Parking", "Park in the marked bay",
                                   {x0 + 2.5f * dx, bottom}, levels(1));
    locks->ParkingModeLock =
        Lock(parking, "ParkingModeLock", "Parking", ModeUnlockHandler::kParkingDeliveries + 1, 12);

    // Promotion panels either side of the bottom row of cards, under the level lists.
    AddPromoPanel<GameLink2Handler>(page, "GameLink2", "ModeSelection",
                                    UiRect::Center(kPromoPanelSize, {-672, -236}));
    // At x 672 and 200 wide, the panel begins at 572, just outside the last bottom card, which
    // ends at 550. The other panel mirrors it on the left.
    AddPromoPanel<GameLink3Handler>(page, "GameLink3", "ModeSelection",
                                    UiRect::Center(kPromoPanelSize, {672, -236}));
    // Added last so that an open list covers the cards and the promotion panels.
    BuildMissionList(page, *handler);
    BuildDrivingTestList(page, *handler);
    return page;
}

}  // namespace content::main_menu
