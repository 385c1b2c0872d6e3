#include "content/game/GamePlayHud.h"

#include "content/city/MinimapCamera.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Slider.h"
#include "game/menu/PauseScript.h"
#include "game/menu/TimerScript.h"
#include "game/vehicle/ControlsType.h"
#include "game/taxi/GamePlayScript.h"
#include "game/vehicle/ResetButtonControls.h"
#include "game/vehicle/ResetSteeringControls.h"
#include "game/vehicle/ResetTildControls.h"
#include "game/vehicle/Steeringwheel.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace content {
namespace {

using engine::Button;
using engine::ButtonStyle;
using engine::GameObject;
using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;
using engine::Vector2;

GameObject* Layer(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = UiFactory::Node(parent, name, UiRect::Fill())->gameObject();
    go->SetActive(active);
    return go;
}

// Arrows, wheel and tilt layouts, the pedals, and the input component they drive.
GameObject* BuildControls(GameObject* hud) {
    GameObject* controls = Layer(hud, "Controls");
    auto* input = controls->AddComponent<VehicleStandardInput>();
    engine::Ref<VehicleStandardInput> in(input);

    GameObject* arrows = Layer(controls, "ArrowsLayout");
    HeldButton(arrows, "SteerLeft", "ArrowLeft", UiRect::At(UiAnchor::BottomLeft, {60, 60}, {190, 190}),
               [in](int d) { if (in) in->SteerInput(d ? -1.0f : 0.0f); });
    HeldButton(arrows, "SteerRight", "ArrowRight", UiRect::At(UiAnchor::BottomLeft, {290, 60}, {190, 190}),
               [in](int d) { if (in) in->SteerInput(d ? 1.0f : 0.0f); });
    arrows->AddComponent<ResetButtonControls>()->inp = in;

    GameObject* wheelLayout = Layer(controls, "WheelLayout");
    engine::Image* wheelImg =
        UiFactory::Icon(wheelLayout, "SteeringWheel", UiRect::At(UiAnchor::BottomLeft, {50, 40}, {380, 380}),
                        engine::Color::white(), "SteeringWheelGraphic");
    wheelImg->raycastTarget = true;
    auto* wheel = wheelLayout->AddComponent<Steeringwheel>();
    wheel->UI_Element = wheelImg->gameObject();
    wheel->inp = in;
    wheelLayout->AddComponent<ResetSteeringControls>()->inp = in;

    GameObject* tilt = Layer(controls, "TiltLayout");
    UiFactory::Label(tilt, "Tilt to steer", UiRect::At(UiAnchor::BottomLeft, {60, 80}, {420, 80}),
                     UiFontSizes::label, UiPalette::white, TextAnchor::MiddleLeft, true);
    tilt->AddComponent<ResetTildControls>()->inp = in;

    input->Controls = {arrows, wheelLayout, tilt};

    // The pedals are the same in every layout.
    HeldButton(controls, "Accelerator", "ArrowUp", UiRect::At(UiAnchor::BottomRight, {-60, 60}, {200, 260}),
               [in](int d) { if (in) in->RaceInput(d); });
    HeldButton(controls, "Brake", "ArrowDown", UiRect::At(UiAnchor::BottomRight, {-290, 60}, {190, 190}),
               [in](int d) { if (in) in->BrakeInput(d); });
    Button* hand = HeldButton(controls, "Handbrake", "Circle", UiRect::At(UiAnchor::BottomRight, {-290, 280}, {160, 160}),
                              [in](int d) { if (in) in->HandBrakeInput(d); });
    UiFactory::Label(hand->gameObject(), "P", UiRect::Fill(), UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter,
                     true);
    return controls;
}

engine::Image* Screen(GameObject* hud, const std::string& name, const std::string& title, Vector2 size,
                      engine::Color titleColor = UiPalette::taxiYellow) {
    engine::Image* panel = UiFactory::Dialog(hud, name, title, size, titleColor);
    DialogRoot(panel)->SetActive(false);
    return panel;
}

GameObject* FullScreenCover(GameObject* hud, const std::string& name, const std::string& text, bool active) {
    engine::Image* cover = UiFactory::Panel(hud, UiRect::Fill(), engine::Color::Hex(0x1E2A50), name);
    cover->sprite = nullptr;
    UiFactory::Label(cover->gameObject(), "CITY CAB", UiRect::Center({1200, 160}, {0, 80}), 96, UiPalette::taxiYellow,
                     TextAnchor::MiddleCenter, true);
    UiFactory::Label(cover->gameObject(), text, UiRect::Center({900, 80}, {0, -60}), UiFontSizes::body, UiPalette::white);
    cover->gameObject()->SetActive(active);
    return cover->gameObject();
}

// The pause screen's settings: control scheme marks, graphics step, volume.
void BuildPauseSettings(GameObject* panel, GameObject& controls) {
    GameObject* box = UiFactory::Node(panel, "Settings", UiRect::Center({620, 520}, {260, -60}))->gameObject();
    auto* pause = box->AddComponent<PauseScript>();
    engine::Ref<PauseScript> p(pause);
    auto* layouts = controls.AddComponent<ControlsType>();
    if (auto* in = controls.GetComponent<VehicleStandardInput>()) layouts->Controls = in->Controls;
    pause->controlsType = layouts;

    UiFactory::Label(box, "Controls", UiRect::At(UiAnchor::Top, {0, -10}, {600, 60}), UiFontSizes::label, UiPalette::inkSoft,
                     TextAnchor::MiddleCenter, true);
    OnClick(UiFactory::IconButton(box, "PreviousControls", "ArrowLeft", UiRect::At(UiAnchor::Top, {-260, -80}, {80, 80})),
            [p] { if (p) p->SetPreviousControls(); });
    OnClick(UiFactory::IconButton(box, "NextControls", "ArrowRight", UiRect::At(UiAnchor::Top, {260, -80}, {80, 80})),
            [p] { if (p) p->SetNextControls(); });
    for (int i = 0; i < 6; ++i) {
        UiFactory::Icon(box, "Circle", UiRect::At(UiAnchor::Top, {-150.0f + i * 60.0f, -100}, {40, 40}),
                        engine::Color::Hex(0xC9CDD3), "SchemeDot");
        engine::Image* mark = UiFactory::Icon(box, "Circle", UiRect::At(UiAnchor::Top, {-150.0f + i * 60.0f, -100}, {40, 40}),
                                              UiPalette::taxiYellow, "SchemeMark" + std::to_string(i));
        mark->gameObject()->SetActive(false);
        pause->Controls.push_back(mark->gameObject());
    }

    UiFactory::Label(box, "Graphics", UiRect::At(UiAnchor::Top, {0, -190}, {600, 60}), UiFontSizes::label, UiPalette::inkSoft,
                     TextAnchor::MiddleCenter, true);
    OnClick(UiFactory::IconButton(box, "LowerQuality", "ArrowLeft", UiRect::At(UiAnchor::Top, {-260, -260}, {80, 80})),
            [p] { if (p) p->DecreaseGameQuality(); });
    OnClick(UiFactory::IconButton(box, "RaiseQuality", "ArrowRight", UiRect::At(UiAnchor::Top, {260, -260}, {80, 80})),
            [p] { if (p) p->IncreaseGameQuality(); });
    pause->GraphicsText = UiFactory::Label(box, "Good", UiRect::At(UiAnchor::Top, {0, -260}, {360, 80}), UiFontSizes::body,
                                           UiPalette::ink, TextAnchor::MiddleCenter, true, "GraphicsText");

    UiFactory::Label(box, "Volume", UiRect::At(UiAnchor::Top, {0, -370}, {600, 60}), UiFontSizes::label, UiPalette::inkSoft,
                     TextAnchor::MiddleCenter, true);
    engine::Slider* volume = UiFactory::MakeSlider(box, "VolumeSlider", UiRect::At(UiAnchor::Top, {0, -440}, {520, 60}),
                                                   0.0f, 1.0f, 1.0f);
    engine::Ref<engine::Slider> vs(volume);
    volume->onValueChanged.AddListener([p, vs](float) { if (p && vs) p->SetSound(vs.get()); });
    pause->soundSlider = volume;
}

}  // namespace

void BuildGamePlayHud(GamePlayScript& game, TimerScript& timer) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Canvas* canvas = UiFactory::CreateCanvas("GamePlayCanvas", 0);
    game._canvas = canvas;
    GameObject* hud = canvas->gameObject();

    // Top left: balance and experience (the label is the badge's second child).
    game.Coins = UiFactory::Badge(hud, "CoinsBadge", "Coin", "0", UiRect::At(UiAnchor::TopLeft, {30, -30}, {280, 84}))
                     ->transform()->parent()->gameObject();
    game.XP = UiFactory::Badge(hud, "XPBadge", "Star", "0", UiRect::At(UiAnchor::TopLeft, {30, -128}, {280, 84}))
                  ->transform()->parent()->gameObject();
    game.FreeModeCoins = UiFactory::Panel(hud, UiRect::At(UiAnchor::TopLeft, {30, -226}, {280, 70}), UiPalette::hudBadge,
                                          "FreeModeCoins")->gameObject();
    UiFactory::Label(game.FreeModeCoins.get(), "Free ride", UiRect::Fill(6), UiFontSizes::label, UiPalette::white);
    game.FreeModeCoins->SetActive(false);
    GameObject* coinsBox = UiFactory::Node(hud, "FreeModeCoinsLabel", UiRect::At(UiAnchor::TopLeft, {320, -30}, {200, 84}))
                               ->gameObject();
    game.coinsText = UiFactory::Label(coinsBox, "", UiRect::Fill(), UiFontSizes::body, UiPalette::taxiYellow,
                                      TextAnchor::MiddleLeft, true, "CoinsText");
    coinsBox->SetActive(false);

    // Top centre: the ride timer, shown while a ride runs.
    engine::Image* timerPanel =
        UiFactory::Panel(hud, UiRect::At(UiAnchor::Top, {0, -30}, {300, 96}), UiPalette::hudBadge, "TimerPanel");
    timer.timeText = UiFactory::Label(timerPanel->gameObject(), "0 : 00", UiRect::Fill(6), 48, UiPalette::white,
                                      TextAnchor::MiddleCenter, true, "TimeText");
    timerPanel->gameObject()->SetActive(false);

    // Bottom centre, between the controls: fuel and damage.
    game.fuelNeedle = UiFactory::NeedleGauge(hud, "FuelGauge", UiRect::At(UiAnchor::Bottom, {-130, 30}, {210, 210}), "Fuel")
                          ->gameObject();
    game.DamageArrow =
        UiFactory::NeedleGauge(hud, "DamageGauge", UiRect::At(UiAnchor::Bottom, {130, 30}, {210, 210}), "Wrench")
            ->gameObject();
    game.redLightParent = UiFactory::Node(hud, "RedLightNotices", UiRect::At(UiAnchor::Top, {0, -150}, {800, 120}))
                              ->gameObject();

    // Top right: the minimap of the roads around the taxi.
    if (MinimapCamera* map = MinimapCamera::Create()) map->AddToCanvas(hud, 320.0f);

    game.rccButtons = BuildControls(hud);
    GameObject* gp = Layer(hud, "GamePlayButtons");
    game.gpButtons = gp;
    OnClick(UiFactory::IconButton(gp, "PauseButton", "Pause", UiRect::At(UiAnchor::TopRight, {-380, -30}, {110, 110})),
            [g] { if (g) g->Pause(); });

    // Screens, drawn over everything above.
    engine::Image* pause = Screen(hud, "PauseScreen", "Paused", {1200, 720});
    OnClick(UiFactory::MakeButton(pause->gameObject(), "ResumeButton", "Resume", UiRect::Center({400, 110}, {-340, 80})),
            [g] { if (g) g->Resume(); });
    OnClick(UiFactory::MakeButton(pause->gameObject(), "RestartButton", "Restart", UiRect::Center({400, 100}, {-340, -60}),
                                  ButtonStyle::Secondary),
            [g] { if (g) g->Restart(); });
    OnClick(UiFactory::MakeButton(pause->gameObject(), "HomeButton", "Home", UiRect::Center({400, 100}, {-340, -190}),
                                  ButtonStyle::Secondary),
            [g] { if (g) g->Home(); });
    BuildPauseSettings(pause->gameObject(), *game.rccButtons);
    game.pauseScreen = DialogRoot(pause);

    engine::Image* fail = Screen(hud, "LevelFailScreen", "Ride Failed", {820, 600}, UiPalette::accentRed);
    UiFactory::Label(fail->gameObject(), "The customer is not happy.", UiRect::Center({720, 80}, {0, 80}));
    OnClick(UiFactory::MakeButton(fail->gameObject(), "FailRestartButton", "Try again", UiRect::Center({520, 110}, {0, -60})),
            [g] { if (g) g->Restart(); });
    OnClick(UiFactory::MakeButton(fail->gameObject(), "FailHomeButton", "Home", UiRect::Center({520, 100}, {0, -190}),
                                  ButtonStyle::Secondary),
            [g] { if (g) g->Home(); });
    game.levelfailScreen = DialogRoot(fail);

    engine::Image* complete = Screen(hud, "LevelCompleteScreen", "Ride Complete", {900, 700}, UiPalette::accentGreen);
    game.levelcompleteScreen = DialogRoot(complete);

    // Objective: the text is the first child of the screen's first child.
    GameObject* objective = UiFactory::Node(hud, "ObjectiveScreen", UiRect::Fill())->gameObject();
    engine::Image* objPanel = UiFactory::Panel(objective, UiRect::Center({1000, 420}), UiPalette::panel, "Window");
    UiFactory::Label(objPanel->gameObject(), "", UiRect::Fill(40), UiFontSizes::body, UiPalette::ink,
                     TextAnchor::UpperCenter, false, "ObjectiveText");
    OnClick(UiFactory::MakeButton(objPanel->gameObject(), "ObjectiveOkButton", "OK",
                                  UiRect::At(UiAnchor::Bottom, {0, 40}, {300, 100})),
            [g] { if (g) g->OK_ButtonPressed(); });
    objective->SetActive(false);
    game.objectiveScreen = objective;

    engine::Image* rate = Screen(hud, "RateScreen", "Enjoying the ride?", {820, 520});
    game.rateScreen = DialogRoot(rate);
    engine::Image* offer = Screen(hud, "FreeRickshwaOffer", "Free rickshaw!", {820, 560});
    game.FreeRickshwa = DialogRoot(offer);

    game.loading = FullScreenCover(hud, "Loading", "Loading...", false);
    game.LoadingatStart = FullScreenCover(hud, "LoadingAtStart", "Getting your taxi ready...", true);
}

}  // namespace content
