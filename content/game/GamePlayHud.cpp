#include "content/game/GamePlayHud.h"

#include "content/city/MinimapCamera.h"
#include "content/game/GamePlayHudParts.h"
#include "content/game/HintsHud.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/BannerClearance.h"
#include "game/data/GameAmounts.h"
#include "game/menu/BalanceText.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/GamePlayScript.h"

namespace content {

namespace gameplay_hud {

GameObject* Layer(GameObject* parent, const std::string& name, bool active) {
    GameObject* go = UiFactory::Node(parent, name, UiRect::Fill())->gameObject();
    go->SetActive(active);
    return go;
}

}  // namespace gameplay_hud

using namespace gameplay_hud;

namespace {

// The HUD's top layers, over everything built at layer 0 (widgets, dialogs,
// hints): the pause button and the paused and failed screens stay reachable
// whatever dialog is open, so the player can always leave or restart; the
// loading covers hide all of it.
enum HudLayer : int { kPauseButtonLayer = 1, kPausedLayer = 2, kFailedLayer = 3, kCoverLayer = 4 };

}  // namespace

void BuildGamePlayHud(GamePlayScript& game, TimerScript& timer) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Canvas* canvas = UiFactory::CreateCanvas("GamePlayCanvas", 0);
    game._canvas = canvas;
    GameObject* hud = canvas->gameObject();

    // Top left: balance and experience, each following its stored value in every mode.
    engine::Text* coinsBalance = nullptr;
    game.Coins = BalanceBadge(hud, "CoinsBadge", "Coin", UiRect::At(UiAnchor::TopLeft, {30, -30}, {280, 84}),
                              BalanceText::Balance::Coins, &coinsBalance);
    coinsBalance->gameObject()->SetName("CoinsText");
    game.coinsText = coinsBalance;
    game.XP = BalanceBadge(hud, "XPBadge", "Star", UiRect::At(UiAnchor::TopLeft, {30, -128}, {280, 84}),
                           BalanceText::Balance::Experience, nullptr);
    game.FreeModeCoins = UiFactory::Panel(hud, UiRect::At(UiAnchor::TopLeft, {30, -226}, {280, 70}),
                                          UiPalette::hudBadge, "FreeModeCoins")
                             ->gameObject();
    UiFactory::Label(game.FreeModeCoins.get(), "Free ride", UiRect::Fill(6), UiFontSizes::label,
                     UiPalette::white);
    game.FreeModeCoins->SetActive(false);

    // Top centre: the ride timer, shown while a ride runs.
    engine::Image* timerPanel = UiFactory::Panel(hud, UiRect::At(UiAnchor::Top, {0, -30}, {300, 96}),
                                                 UiPalette::hudBadge, "TimerPanel");
    timer.timeText = UiFactory::Label(timerPanel->gameObject(), "0 : 00", UiRect::Fill(6), 48,
                                      UiPalette::white, TextAnchor::MiddleCenter, true, "TimeText");
    timerPanel->gameObject()->SetActive(false);

    // Bottom centre, between the controls: fuel (a 135 degree dial, empty on the left, red)
    // and damage (a 100 degree dial, wrecked on the right, red).
    game.fuelNeedle = DialGauge(hud, "FuelGauge", UiRect::At(UiAnchor::Bottom, {-130, 30}, {210, 210}),
                                "Fuel", {GameAmounts::kFuelDialDegrees, 0.0f, 25.0f, "E", "F"});
    game.DamageArrow = DialGauge(hud, "DamageGauge", UiRect::At(UiAnchor::Bottom, {130, 30}, {210, 210}),
                                 "Wrench", {GameAmounts::kDamageDialDegrees, 75.0f, 100.0f, "0", "!"});
    for (const char* gauge : {"FuelGauge", "DamageGauge"})
        if (engine::Transform* t = hud->transform()->Find(gauge))
            t->gameObject()->AddComponent<BannerClearance>();
    // Under the timer: the notices the game creates there for a second; and the sparkle of a picked road
    // coin.
    game.redLightParent =
        UiFactory::Node(hud, "RedLightNotices", UiRect::At(UiAnchor::Top, {0, -150}, {800, 120}))
            ->gameObject();
    game.redlight = NoticeTemplate("RedLightNotice", "Red light!");
    game.redLightPanelty = NoticeTemplate(
        "RedLightPenaltyNotice", GameAmounts::PenaltyNotice("Red light!", GameAmounts::kRedLightPenalty));
    game.crashedPrefab =
        NoticeTemplate("CrashNotice", GameAmounts::PenaltyNotice("Crash!", GameAmounts::kCrashPenalty));
    game.SpeedPrefab =
        NoticeTemplate("SpeedNotice", GameAmounts::PenaltyNotice("Too fast!", GameAmounts::kSpeedingPenalty));
    game.CoinsParticles = CoinSparkleTemplate();

    // Top right: the minimap of the roads around the taxi.
    if (MinimapCamera* map = MinimapCamera::Create()) map->AddMapTaps(map->AddToCanvas(hud, 320.0f));
    BuildRideWidgets(hud, game);

    game.rccButtons = BuildControls(hud);
    GameObject* gp = Layer(hud, "GamePlayButtons");
    gp->GetComponent<engine::RectTransform>()->drawLayer = kPauseButtonLayer;
    game.gpButtons = gp;
    OnClick(UiFactory::IconButton(gp, "PauseButton", "Pause",
                                  UiRect::At(UiAnchor::TopRight, {-380, -30}, {110, 110})),
            [g] {
                if (g) g->Pause();
            });

    game.AllEffects.push_back(BuildCompleteEffect(hud));  // only the first effect is used
    BuildHintsAndSubtitles(hud);
    BuildFreeModeAdCountdown(hud);

    // Screens. Dialogs stack in the order they are built; the paused and failed
    // screens and the covers keep layers of their own above them (see HudLayer).
    engine::Image* pause = Screen(hud, "PauseScreen", "Paused", {1200, 720});
    OnClick(UiFactory::MakeButton(pause->gameObject(), "ResumeButton", "Resume",
                                  UiRect::Center({400, 110}, {-340, 80})),
            [g] {
                if (g) g->Resume();
            });
    OnClick(UiFactory::MakeButton(pause->gameObject(), "RestartButton", "Restart",
                                  UiRect::Center({400, 100}, {-340, -60}), ButtonStyle::Secondary),
            [g] {
                if (g) g->Restart();
            });
    OnClick(UiFactory::MakeButton(pause->gameObject(), "HomeButton", "Home",
                                  UiRect::Center({400, 100}, {-340, -190}), ButtonStyle::Secondary),
            [g] {
                if (g) g->Home();
            });
    BuildPauseSettings(pause->gameObject(), *game.rccButtons);
    game.pauseScreen = DialogRoot(pause);
    game.pauseScreen->GetComponent<engine::RectTransform>()->drawLayer = kPausedLayer;

    // The failed screen: its title and reason name the cause when it is shown.
    engine::Image* fail = Screen(hud, "LevelFailScreen", "Ride over", {820, 640}, UiPalette::accentRed);
    if (engine::Transform* bar = fail->transform()->Find("TitleBar"))
        if (engine::Transform* title = bar->Find("Title"))
            game.failTitle = title->gameObject()->GetComponent<engine::Text>();
    game.failReason =
        UiFactory::Label(fail->gameObject(), "This run has ended.", UiRect::Center({740, 130}, {0, 95}),
                         UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, false, "FailReason");
    OnClick(UiFactory::MakeButton(fail->gameObject(), "FailRestartButton", "Try again",
                                  UiRect::Center({520, 110}, {0, -60})),
            [g] {
                if (g) g->Restart();
            });
    OnClick(UiFactory::MakeButton(fail->gameObject(), "FailHomeButton", "Home",
                                  UiRect::Center({520, 100}, {0, -190}), ButtonStyle::Secondary),
            [g] {
                if (g) g->Home();
            });
    game.levelfailScreen = DialogRoot(fail);
    game.levelfailScreen->GetComponent<engine::RectTransform>()->drawLayer = kFailedLayer;

    BuildRequestPanels(hud, game);
    BuildStationDialogs(hud, game);
    BuildCompleteScreen(hud, game);
    BuildRateScreen(hud, game);
    // Over the station dialogs that open it.
    BuildStorePanel(hud, game);

    // Objective: the text is the first child of the screen's first child.
    GameObject* objective = UiFactory::Node(hud, "ObjectiveScreen", UiRect::Fill())->gameObject();
    engine::Image* objPanel =
        UiFactory::Panel(objective, UiRect::Center({1000, 420}), UiPalette::panel, "Window");
    UiFactory::Label(objPanel->gameObject(), "", UiRect::Fill(40), UiFontSizes::body, UiPalette::ink,
                     TextAnchor::UpperCenter, false, "ObjectiveText");
    OnClick(UiFactory::MakeButton(objPanel->gameObject(), "ObjectiveOkButton", "OK",
                                  UiRect::At(UiAnchor::Bottom, {0, 40}, {300, 100})),
            [g] {
                if (g) g->OK_ButtonPressed();
            });
    objective->SetActive(false);
    game.objectiveScreen = objective;

    BuildFreeVehicleOffer(game);

    game.loading = FullScreenCover(hud, "Loading", "Loading...", false);
    game.LoadingatStart = FullScreenCover(hud, "LoadingAtStart", "Getting your taxi ready...", true);
    for (GameObject* cover : {game.loading.get(), game.LoadingatStart.get()})
        cover->GetComponent<engine::RectTransform>()->drawLayer = kCoverLayer;
    PlaceRideAds(game);
}

}  // namespace content
