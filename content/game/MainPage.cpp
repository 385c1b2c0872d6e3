/*
 * Builds the menu's main page, along with the small page helpers that the other menu builders
 * share. The page only lays out buttons and forwards their taps: MainMenuScript takes most of
 * them, MainMenu takes exit and More Games, and PLAY calls both. Callbacks hold Refs to these
 * controllers and test them before calling.
 */
#include "content/game/MainPage.h"

#include "content/game/PromoPanel.h"
#include "engine/core/GameObject.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenuScript.h"
#include "game/promo/IconLinkHandler.h"
#include "game/promo/NativeAdsHandler.h"

namespace content::main_menu {

using engine::ButtonStyle;
using engine::GameObject;
using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;

GameObject* Page(GameObject* canvas, const std::string& name, bool active) {
    GameObject* page = UiFactory::Node(canvas, name, UiRect::Fill())->gameObject();
    page->SetActive(active);
    return page;
}

void PageTitle(GameObject* page, const std::string& title) {
    UiFactory::Label(page, title, UiRect::At(UiAnchor::Top, {0, -50}, {1100, 110}), 80, UiPalette::ink,
                     TextAnchor::MiddleCenter, true, "Title");
}

// Comes back without a click handler, so the caller has to attach one. It takes the same corner
// spot as the main page's exit button.
engine::Button* PageBackButton(GameObject* page, const std::string& name) {
    return UiFactory::IconButton(page, name, "Close", UiRect::At(UiAnchor::TopRight, {-30, -30}, {100, 100}));
}

engine::Text* Body(GameObject* parent, const std::string& text, const UiRect& rect, int fontSize,
                   engine::Color color) {
    return UiFactory::Label(parent, text, rect, fontSize, color, TextAnchor::MiddleCenter, false, "Body");
}

namespace {

// A wide tile of the main page: an icon and a name.
engine::Button* Tile(GameObject* page, const std::string& name, const std::string& icon,
                     const std::string& label, engine::Vector2 at) {
    return IconLabelButton(page, name, icon, label, UiRect::Center({460, 120}, at), ButtonStyle::Secondary)
        .button;
}

// A small link pill along the bottom.
engine::Button* Link(GameObject* page, const std::string& name, const std::string& label, float x) {
    // Links are 300 wide and placed 340 apart by their centres, which leaves gaps of 40 between
    // them.
    return UiFactory::MakeButton(page, name, label, UiRect::At(UiAnchor::Bottom, {x, 70}, {300, 84}),
                                 ButtonStyle::Secondary);
}

}  // namespace

GameObject* BuildMainPage(GameObject* canvas, MainMenuScript& menu, MainMenu& gate) {
    // The click callbacks outlive this call, so they capture Refs that can be tested rather than
    // the reference parameters.
    engine::Ref<MainMenuScript> m(&menu);
    engine::Ref<MainMenu> g(&gate);
    // The main page is built active, as the page the menu opens on.
    GameObject* page = Page(canvas, "MainPage", true);
    UiFactory::Label(page, "CITY CAB", UiRect::At(UiAnchor::Top, {0, -50}, {1100, 150}), 110, UiPalette::ink,
                     TextAnchor::MiddleCenter, true, "Title");
    UiFactory::Label(page, "Pick up. Drive. Deliver.", UiRect::At(UiAnchor::Top, {0, -195}, {1100, 60}),
                     UiFontSizes::body, UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "Subtitle");

    // Offsets from the right edge point inwards: the exit button covers 30 to 130, so Settings
    // starts at 150 and leaves a gap of 20.
    OnClick(UiFactory::MakeButton(page, "SettingsButton", "Settings",
                                  UiRect::At(UiAnchor::TopRight, {-150, -30}, {260, 100}),
                                  ButtonStyle::Secondary),
            [m] {
                if (m) m->Settings();
            });
    OnClick(UiFactory::IconButton(page, "ExitButton", "Close",
                                  UiRect::At(UiAnchor::TopRight, {-30, -30}, {100, 100})),
            [g] {
                if (g) g->Quit();
            });

    engine::Button* play =
        UiFactory::MakeButton(page, "PlayButton", "PLAY", UiRect::Center({600, 170}, {0, 140}));
    // The button is made with the standard text size, so its label is looked up afterwards and
    // enlarged; a button without a text child is left as it is.
    if (auto* label = play->gameObject()->GetComponentInChildren<engine::Text>()) label->fontSize = 80;
    // The gate's Play runs before the level selection opens. The two checks are separate, so one
    // controller missing does not stop the other's call.
    OnClick(play, [m, g] {
        if (g) g->Play();
        if (m) m->PlayLevelSelection();
    });

    // Tiles are 460 wide with centres 490 apart, a gap of 30. The lower row holds two, at -245 and
    // 245, so they sit midway between the three above.
    OnClick(Tile(page, "GarageButton", "Wrench", "Garage", {-490, -60}), [m] {
        if (m) m->CarSelection();
    });
    OnClick(Tile(page, "StoreButton", "Coin", "Coin Store", {0, -60}), [m] {
        if (m) m->OpenStore();
    });
    OnClick(Tile(page, "VideoStoreButton", "Video", "Video Store", {490, -60}), [m] {
        if (m) m->OpenVideoStorePage();
    });
    OnClick(Tile(page, "AchievementsButton", "Star", "Achievements", {-245, -200}), [m] {
        if (m) m->OpenAchievements();
    });
    OnClick(Tile(page, "DailyRewardsButton", "Check", "Daily Reward", {245, -200}), [m] {
        if (m) m->OpenDailyRewards();
    });

    OnClick(Link(page, "MoreGamesButton", "More Games", -340), [g] {
        if (g) g->MoreGame();
    });
    OnClick(Link(page, "RateUsButton", "Rate Us", 0), [m] {
        if (m) m->RateUs();
    });
    OnClick(Link(page, "PrivacyPolicyButton", "Privacy", 340), [m] {
        if (m) m->PrivacyPolicy();
    });
    // Promotion panels in the lower corners, clear of the tiles and the links.
    AddPromoPanel<NativeAdsHandler>(page, "NativeAds", "MainMenu",
                                    UiRect::At(UiAnchor::BottomLeft, {40, 40}, kPromoPanelSize));
    // Mirrors the first panel: the x offset is negative because it counts from the right edge.
    AddPromoPanel<IconLinkHandler>(page, "IconLink", "MainMenu",
                                   UiRect::At(UiAnchor::BottomRight, {-40, 40}, kPromoPanelSize));
    return page;
}

}  // namespace content::main_menu
