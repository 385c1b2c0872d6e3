#include "content/game/GameScenes.h"
#include "content/game/LoadingCover.h"
#include "content/game/MainPage.h"
#include "content/game/MenuPages.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenuScript.h"
#include "game/menu/SceneSwitch.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;

// A full-screen flat backdrop (panels draw over it).
GameObject* Backdrop(GameObject* canvas, Color color) {
    engine::Image* bg = UiFactory::Panel(canvas, UiRect::Fill(), color, "Backdrop");
    bg->sprite = nullptr;
    bg->raycastTarget = false;
    return bg->gameObject();
}

// A road stripe across the bottom of a screen, with lane paint.
GameObject* Road(GameObject* canvas) {
    // As wide as the screen whatever its shape, the lane paint repeated to its end.
    UiRect across = UiRect::At(UiAnchor::Bottom, {0, 0}, {0, 220});
    across.anchorMin.x = 0;
    across.anchorMax.x = 1;
    engine::Image* road = UiFactory::Panel(canvas, across, Color::Hex(0x3A3D42), "Road");
    road->sprite = nullptr;
    road->raycastTarget = false;
    for (int i = 0; i < 16; ++i) {
        engine::Image* paint = UiFactory::Panel(
            road->gameObject(), UiRect::At(UiAnchor::Left, {60.0f + i * 250.0f, 0}, {140, 14}),
            Color::Hex(0xF2F2F2), "LanePaint");
        paint->sprite = nullptr;
        paint->raycastTarget = false;
    }
    return road->gameObject();
}

// The header over every page: the coin and experience badges, and beside the
// coins a free-coins video (a coded video button, 1000 coins).
void BuildHeader(GameObject* canvas, MainMenuScript& menu, MainMenu& gate) {
    GameObject* header = UiFactory::Node(canvas, "HeaderPanel", UiRect::Fill())->gameObject();
    engine::Text* coins = UiFactory::Badge(header, "COINSobject", "Coin", "0",
                                           UiRect::At(UiAnchor::TopLeft, {30, -30}, {300, 84}));
    CodedVideoButton(
        IconLabelButton(header, "FreeCoinsButton", "Video", "+1000",
                        UiRect::At(UiAnchor::TopLeft, {350, -30}, {240, 84}), engine::ButtonStyle::Success)
            .button,
        1, true);
    engine::Text* xp = UiFactory::Badge(header, "XPobject", "Star", "0",
                                        UiRect::At(UiAnchor::TopLeft, {30, -128}, {300, 84}));
    menu.headerPannel = header;
    menu.COINSobject = coins->transform()->parent()->gameObject();
    menu.XPobject = xp->transform()->parent()->gameObject();
    menu.coinsLabel = coins;
    menu.xpLabel = xp;
    gate.coinsText = coins;
}

}  // namespace

void BuildSplash(engine::Scene&) {
    CreatePersistentServices();
    auto* sw = GameObject::Create("SceneSwitch")->AddComponent<SceneSwitch>();
    sw->time = 2;
    GameObject* canvas = UiFactory::CreateCanvas("SplashCanvas")->gameObject();
    Backdrop(canvas, UiPalette::taxiYellow);
    Road(canvas);
    UiFactory::Label(canvas, "CITY CAB", UiRect::Center({1400, 220}, {0, 140}), 150, UiPalette::ink,
                     TextAnchor::MiddleCenter, true, "Title");
    UiFactory::Label(canvas, "Pick up. Drive. Deliver.", UiRect::Center({1200, 90}, {0, -10}), 48,
                     UiPalette::ink, TextAnchor::MiddleCenter, false, "Subtitle");
    UiFactory::Label(canvas, "Loading...", UiRect::At(UiAnchor::Bottom, {0, 250}, {600, 60}),
                     UiFontSizes::label, UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "Loading");
}

// The menu scene: one canvas with the backdrop, the pages (one shown at a time
// by MainMenuScript), the header over them and the dialogs over everything,
// the privacy gate topmost.
void BuildMainMenu(engine::Scene&) {
    GameObject* controller = GameObject::Create("MainMenuController");
    auto* menu = controller->AddComponent<MainMenuScript>();
    auto* gate = controller->AddComponent<MainMenu>();
    engine::Ref<MainMenuScript> m(menu);

    GameObject* canvas = UiFactory::CreateCanvas("MainMenuCanvas")->gameObject();
    menu->backdrop.push_back(Backdrop(canvas, Color::Hex(0xA8D8FF)));
    menu->backdrop.push_back(Road(canvas));

    MenuPageHooks hooks;
    hooks.backToMain = [m] {
        if (m) m->BacktoMM();
    };
    hooks.refreshHeader = [m] {
        if (m) m->InitializeCoins();
    };
    hooks.openVideoStore = [m] {
        if (!m) return;
        // From the coin store the video store is one more page (back leads home);
        // after a shortfall elsewhere its back leads to the garage.
        if (m->storePannel && m->storePannel->activeSelf())
            m->OpenVideoStorePage();
        else
            m->WatchVideoStore();
    };
    hooks.openModePage = [m] {
        if (m) m->PlayLevelSelection();
    };
    hooks.openGarage = [m] {
        if (m) m->CarSelection();
    };

    menu->MMobject = main_menu::BuildMainPage(canvas, *menu, *gate);
    menu->LSSobject = main_menu::BuildModePage(canvas, *menu, *gate, hooks);
    menu->selectionPannel = BuildGaragePage(canvas, hooks);
    menu->storePannel = BuildStorePage(canvas, hooks);
    menu->watchVideoStore = BuildVideoStorePage(canvas, hooks);
    menu->achievementsPannel = BuildAchievementsPage(canvas, hooks);
    menu->dailyRewardsPannel = BuildDailyRewardsPage(canvas, hooks);
    menu->levelListPannel = BuildLevelListPage(canvas, hooks);
    menu->careerLevelPannel = BuildCareerLevelPage(canvas, hooks);

    BuildHeader(canvas, *menu, *gate);
    main_menu::BuildSettingsDialog(canvas, *menu, *gate);
    main_menu::BuildQuitDialog(canvas, *menu, *gate);
    main_menu::BuildPrivacyDialog(canvas, *gate);
}

void BuildLoadScreen(engine::Scene&) { BuildLoadingCover("LoadScreenCanvas", "Loading..."); }

}  // namespace content
