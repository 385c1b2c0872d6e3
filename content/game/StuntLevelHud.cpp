/*
 * Builds the level's canvas in code and hands its pieces to two owners. The controller receives
 * the panels, labels and buttons it will drive, and the intro camera receives the count-down
 * words, arrows, fades and driving controls. BuildStuntLevelHud calls the section builders in
 * turn, and the driving controls come before the intro and the pause settings because both need
 * that object. Presses travel the other way: each button holds an engine::Ref to the controller
 * and resolves it when pressed. What must sit above or below the rest is sorted by draw layer.
 */
#include "content/game/StuntLevelHud.h"

#include "content/game/GamePlayHudParts.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScaleIn.h"
#include "game/camera/Blackout.h"
#include "game/levels/CheckLevelTime.h"
#include "game/levels/GameManagerScript.h"
#include "game/levels/StartCamScript.h"
#include "game/menu/DestroyAfter.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace content {

using namespace gameplay_hud;

namespace {

// Layers over everything built at layer 0 (see the taxi HUD): the pause button
// and the paused and failed screens stay reachable; the loading cover hides all.
enum HudLayer : int {
    // Shared by both fade panels and the opening blackout, so all three lie over the gauges and
    // driving controls at layer 0 but under the pause button and the count-down words.
    kFadeLayer = 1,
    kPauseButtonLayer = 2,
    kPausedLayer = 3,
    kFailedLayer = 4,
    kCoverLayer = 5
};

// A big word that pops in at the centre of the screen ("3", "GO!", "LEVEL COMPLETE").
GameObject* CentreWord(GameObject* hud, const std::string& name, const std::string& text, int size,
                       engine::Color color, Vector2 box, Vector2 offset = {0, 120}) {
    engine::Text* label = UiFactory::Label(hud, text, UiRect::Center(box, offset), size, color,
                                           TextAnchor::MiddleCenter, true, name);
    // The word lies over the middle of the screen, so it must not take touches meant for what is
    // beneath it.
    label->raycastTarget = false;
    label->gameObject()->AddComponent<engine::UiScaleIn>()->from = 0.4f;
    // Over the opening fade from black.
    label->gameObject()->GetComponent<engine::RectTransform>()->drawLayer = kPauseButtonLayer;
    // Built switched off. The returned object is the handle its owner uses to show the word at the
    // right moment.
    label->gameObject()->SetActive(false);
    return label->gameObject();
}

// A banner across the centre: a coloured bar with one bold line.
GameObject* Banner(GameObject* hud, const std::string& name, const std::string& text, engine::Color color) {
    // The bar is centred 160 units above the middle of the screen and is 170 high, so it covers 75
    // to 245 above the centre.
    engine::Image* bar = NoHit(UiFactory::Panel(hud, UiRect::Center({900, 170}, {0, 160}), color, name));
    bar->gameObject()->AddComponent<engine::UiScaleIn>()->from = 0.3f;
    UiFactory::Label(bar->gameObject(), text, UiRect::Fill(8), 76, UiPalette::white, TextAnchor::MiddleCenter,
                     true, "Text")
        ->raycastTarget = false;
    bar->gameObject()->SetActive(false);
    return bar->gameObject();
}

// One line of the complete panel: caption on the left, the value right-aligned before a coin.
engine::Text* ResultRow(GameObject* box, const std::string& name, const std::string& caption, float y,
                        int valueSize = 44) {
    // All three parts share the same y, measured from the middle of the box. The coin takes 30 to
    // 90 units in from the right edge and the value ends at 104, which leaves a gap of 14 between
    // number and coin.
    UiFactory::Label(box, caption, UiRect::At(UiAnchor::Left, {36, y}, {400, 70}), UiFontSizes::body,
                     UiPalette::inkSoft, TextAnchor::MiddleLeft, false, name + "Caption");
    NoHit(UiFactory::Icon(box, "Coin", UiRect::At(UiAnchor::Right, {-30, y}, {60, 60}), Color::white(),
                          name + "Icon"));
    // Only the value label is returned, since it is the part that changes. It reads "0" until the
    // controller writes the result.
    return UiFactory::Label(box, "0", UiRect::At(UiAnchor::Right, {-104, y}, {360, 70}), valueSize,
                            UiPalette::ink, TextAnchor::MiddleRight, true, name);
}

// Shows its own image and label only while `image` is enabled: the nitro bar's
// frame stays out of sight until the first canister enables the bar.
class ShowWithImage : public engine::Component {
public:
    // The image to watch, which is not the one on this object: here it is the nitro fill, a child
    // of the frame that carries this component. While unset or destroyed it counts as off.
    engine::Ref<engine::Image> image;
    // Polls every frame, so whoever enables the bar needs no knowledge of the frame around it. It
    // switches components rather than the game object, because an inactive object would get no
    // more updates and could not show itself again.
    void LateUpdate() override {
        const bool on = image && image->enabled();
        if (auto* own = GetComponent<engine::Image>()) own->SetEnabled(on);
        // The labels' enabled flag is overwritten each frame, so code that wants a label hidden
        // while the bar shows has to deactivate the label's game object instead.
        for (engine::Text* t : GetComponentsInChildren<engine::Text>(true)) t->SetEnabled(on);
    }
};

// Connects a click to a call on the controller. The lambda keeps a Ref by value and asks it for
// the object at each click, so a click that arrives after the controller is gone does nothing
// instead of using a dead pointer.
template <class F>
void Bind(Button* b, engine::Ref<GameManagerScript> g, F f) {
    OnClick(b, [g, f] {
        if (GameManagerScript* game = g.get()) f(*game);
    });
}

// Press and release of a held HUD button, as the brake lights and the nitro want them.
template <class F>
void BindHeld(GameObject* button, engine::Ref<GameManagerScript> g, F f) {
    // Reuses a trigger that is already on the button, so these listeners join the ones that work
    // the pedal instead of needing a second trigger. The callback receives true on press and false
    // on release.
    auto* trigger = button->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = button->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.AddListener([g, f](const engine::PointerEventData&) {
        if (GameManagerScript* game = g.get()) f(*game, true);
    });
    trigger->onPointerUp.AddListener([g, f](const engine::PointerEventData&) {
        if (GameManagerScript* game = g.get()) f(*game, false);
    });
}

// Builds what is visible while driving, apart from the pedals and steering, and stores each part
// in the controller's fields. The fields must be filled before the scene goes on, because
// BuildStuntLevel passes game.resetBtn to the follow camera.
void BuildDrivingView(GameObject* hud, GameManagerScript& game) {
    engine::Ref<GameManagerScript> g(&game);
    // Top centre: the level timer; top left: the coins of this run and the reset button.
    engine::Image* timeBar = NoHit(UiFactory::Panel(hud, UiRect::At(UiAnchor::Top, {0, -30}, {300, 96}),
                                                    UiPalette::hudBadge, "TimeBar"));
    game.TimeBar = timeBar->gameObject();
    // Starts at the full level time, formatted by the controller's own function, so the first text
    // has the same form as the later ones.
    game.TimeText = UiFactory::Label(
        timeBar->gameObject(), GameManagerScript::ToMinuteSeconds(GameManagerScript::kLevelSeconds),
        UiRect::Fill(6), 48, UiPalette::white, TextAnchor::MiddleCenter, true, "TimeText");
    engine::Image* coinBar = NoHit(UiFactory::Panel(hud, UiRect::At(UiAnchor::TopLeft, {30, -30}, {280, 84}),
                                                    UiPalette::hudBadge, "CoinBar"));
    game.CoinBar = coinBar->gameObject();
    NoHit(UiFactory::Icon(coinBar->gameObject(), "Coin", UiRect::At(UiAnchor::Left, {10, 0}, {66, 66})));
    game.coinsPickText =
        UiFactory::Label(coinBar->gameObject(), "0", UiRect::At(UiAnchor::Left, {96, 0}, {170, 70}), 44,
                         UiPalette::white, TextAnchor::MiddleLeft, true, "CoinsPickText");
    // The coin bar covers 30 to 114 units below the top edge and this button starts at 134, so 20
    // units separate them.
    Button* reset = UiFactory::IconButton(hud, "ResetButton", "Restart",
                                          UiRect::At(UiAnchor::TopLeft, {30, -134}, {110, 110}));
    Bind(reset, g, [](GameManagerScript& m) { m.ResetClicked(); });
    game.ResetButton = reset->gameObject();
    game.resetBtn = reset;

    // The button gets a layer node of its own so that it alone can be lifted over the fades while
    // the other gauges stay beneath them.
    GameObject* pauseLayer = Layer(hud, "PauseButtonLayer");
    pauseLayer->GetComponent<engine::RectTransform>()->drawLayer = kPauseButtonLayer;
    Bind(UiFactory::IconButton(pauseLayer, "PauseButton", "Pause",
                               UiRect::At(UiAnchor::TopRight, {-30, -30}, {110, 110})),
         g, [](GameManagerScript& m) { m.pausebuttonclicked(); });
}

// The driving controls of the taxi HUD, with the brake lights on the brake pedal and the nitro.
GameObject* BuildLevelControls(GameObject* hud, GameManagerScript& game) {
    // Extends the shared driving controls with level-only parts. The nitro bar and button become
    // children of the controls object, so they appear and disappear with it.
    engine::Ref<GameManagerScript> g(&game);
    GameObject* controls = BuildControls(hud);
    game.Controls = controls;
    // BuildControls has to leave a VehicleStandardInput on the object it returns, as the next line
    // uses it without a check.
    game.inp = controls->GetComponent<VehicleStandardInput>();
    game.inp->isOpenWorldMode = false;  // the level car binds itself when it starts
    // The pedals are found by child name. If BuildControls renames "Brake" or "Accelerator", the
    // wiring here is skipped without any error: no brake lights, or RACE left as it was.
    if (engine::Transform* brake = controls->transform()->Find("Brake"))
        BindHeld(brake->gameObject(), g, [](GameManagerScript& m, bool on) { m.ActiveBrakeLights(on); });
    if (engine::Transform* race = controls->transform()->Find("Accelerator"))
        game.RACE = race->gameObject()->GetComponent<Button>();

    // The nitro bar over the pedals (shown by the first canister) and the nitro button beside the
    // accelerator.
    engine::Image* barBack = NoHit(UiFactory::Panel(
        controls, UiRect::At(UiAnchor::BottomRight, {-60, 540}, {420, 44}), UiPalette::hudBadge, "NitroBar"));
    engine::Image* bar =
        NoHit(UiFactory::Panel(barBack->gameObject(), UiRect::Fill(6), Color::Hex(0x3BB8FF), "NitroFill"));
    // With no sprite the fill is a plain rectangle, cut off horizontally by the fill amount: 0.5
    // shows half of its width.
    bar->sprite = nullptr;
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->SetFillAmount(0.0f);
    // Being disabled is the signal ShowWithImage watches. Enabling this image brings up the frame
    // and the label as well, so it must start off to keep the whole gauge hidden.
    bar->SetEnabled(false);
    game.nitrobar = bar;
    engine::Text* nos = UiFactory::Label(barBack->gameObject(), "NITRO", UiRect::Fill(), UiFontSizes::label,
                                         UiPalette::white, TextAnchor::MiddleCenter, true, "NosObj");
    nos->raycastTarget = false;
    game.NosObj = nos->gameObject();
    barBack->gameObject()->AddComponent<ShowWithImage>()->image = bar;
    // The button reaches from 350 to 520 units above the bottom edge, just under the nitro bar
    // that starts at 540. Moving either one means checking the other.
    Button* nitro = UiFactory::IconButton(controls, "NitroButton", "Star",
                                          UiRect::At(UiAnchor::BottomRight, {-75, 350}, {170, 170}),
                                          ButtonStyle::Primary);
    NoHit(UiFactory::Icon(nitro->gameObject(), "Ring", UiRect::Fill(-10), Color::Hex(0x3BB8FF), "Highlight"));
    // Nitro works while held: NosClick gets true when the finger goes down and false when it
    // lifts.
    BindHeld(nitro->gameObject(), g, [](GameManagerScript& m, bool on) { m.NosClick(on); });
    nitro->gameObject()->SetActive(false);
    game.Nos = nitro->gameObject();
    controls->SetActive(false);  // the intro camera shows them when the count-down ends
    return controls;
}

// Fills the intro camera's fields. The words for 3, 2 and 1 share one size and place, so each has
// to be hidden before the next is shown or they overlap.
void BuildIntro(GameObject* hud, StartCamScript& intro, GameObject* controls) {
    intro.Controls = controls;
    intro.c3 = CentreWord(hud, "Count3", "3", 260, UiPalette::taxiYellow, {400, 320});
    intro.c2 = CentreWord(hud, "Count2", "2", 260, UiPalette::taxiYellow, {400, 320});
    intro.c1 = CentreWord(hud, "Count1", "1", 260, UiPalette::taxiYellow, {400, 320});
    intro.go = CentreWord(hud, "CountGo", "GO!", 240, UiPalette::accentGreen, {700, 320});
    GameObject* arrows =
        UiFactory::Node(hud, "StartArrows", UiRect::At(UiAnchor::Top, {0, -150}, {420, 130}))->gameObject();
    // Gives x offsets of -130, 0 and 130. With icons 110 wide that leaves gaps of 20, and the row
    // of 370 fits the 420-wide node.
    for (int i = 0; i < 3; ++i)
        NoHit(UiFactory::Icon(arrows, "ArrowUp", UiRect::Center({110, 110}, {(i - 1) * 130.0f, 0}),
                              UiPalette::taxiYellow, "Arrow"));
    arrows->AddComponent<DestroyAfter>()->DeactiveAfter = 3.0f;
    arrows->SetActive(false);
    intro.StartArrows = arrows;
}

// Builds two things for each outcome: a short banner and a full screen with buttons. The
// controller holds them in separate fields and can show one without the other.
void BuildEndScreens(GameObject* hud, GameManagerScript& game) {
    engine::Ref<GameManagerScript> g(&game);
    game.completeimage = Banner(hud, "CompleteBanner", "LEVEL COMPLETE!", UiPalette::accentGreen);
    game.faildimage = Banner(hud, "FailedBanner", "LEVEL FAILED", UiPalette::accentRed);

    engine::Image* done =
        Screen(hud, "LevelCompleteScreen", "Level Complete", {1000, 820}, UiPalette::accentGreen);
    GameObject* p = done->gameObject();
    // The middle star (i = 1) is larger and higher, 130 units at y 230, while its neighbours are
    // 100 units at y 215 and 150 to either side.
    for (int i = 0; i < 3; ++i)
        NoHit(UiFactory::Icon(p, "Star",
                              UiRect::Center({i == 1 ? 130.0f : 100.0f, i == 1 ? 130.0f : 100.0f},
                                             {(i - 1) * 150.0f, i == 1 ? 230.0f : 215.0f}),
                              UiPalette::taxiYellow, "Star"));
    engine::Image* box =
        NoHit(UiFactory::Panel(p, UiRect::Center({880, 330}, {0, -5}), UiPalette::secondary, "Results"));
    GameObject* b = box->gameObject();
    game.completeCoinsText = ResultRow(b, "CompleteCoinsText", "Coins picked up", 110);
    game.completeRewardText = ResultRow(b, "CompleteRewardText", "Level reward", 35);
    // The rows are 70 high and centred at 110, 35 and -100. The line at -25 therefore falls in the
    // free space between the reward row, which ends at 0, and the total row, which begins at -65.
    NoHit(UiFactory::Panel(b, UiRect::At(UiAnchor::Center, {0, -25}, {820, 4}), Color::Hex(0xC9CDD3),
                           "Divider"))
        ->sprite = nullptr;
    // The total is set at size 60 against the default 44, so the sum stands out from its two
    // parts.
    game.completeTotalCoinsText = ResultRow(b, "CompleteTotalCoinsText", "Total", -100, 60);
    IconLabelButtonParts twice =
        IconLabelButton(p, "DoubleCoinsButton", "Video", "Double it",
                        UiRect::At(UiAnchor::Bottom, {-225, 44}, {420, 130}), ButtonStyle::Success);
    Bind(twice.button, g, [](GameManagerScript& m) { m.WatchVideoToDoubleCoins(); });
    game.doubleCoinsButton = twice.button;
    Bind(UiFactory::MakeButton(p, "NextButton", "Next level",
                               UiRect::At(UiAnchor::Bottom, {225, 44}, {420, 130})),
         g, [](GameManagerScript& m) { m.NextClicked(); });
    Bind(UiFactory::IconButton(p, "CompleteHomeButton", "Home",
                               UiRect::At(UiAnchor::TopLeft, {22, -20}, {80, 80})),
         g, [](GameManagerScript& m) { m.HomeClicked(); });
    Bind(UiFactory::IconButton(p, "CompleteRateButton", "Star",
                               UiRect::At(UiAnchor::TopRight, {-22, -20}, {80, 80})),
         g, [](GameManagerScript& m) { engine::SetActiveIfAlive(m.RateusPanel, true); });
    // Content is added to the inner box, but the controller stores the dialog's root, so that
    // switching the stored object covers the whole dialog.
    game.CompletePanel = DialogRoot(done);

    engine::Image* fail = Screen(hud, "LevelFailScreen", "Level Failed", {820, 600}, UiPalette::accentRed);
    // A general reason that stands until the controller writes a more exact one into failReason.
    game.failReason =
        UiFactory::Label(fail->gameObject(), "This run has ended.", UiRect::Center({740, 120}, {0, 110}),
                         UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, false, "FailReason");
    Bind(UiFactory::MakeButton(fail->gameObject(), "FailRestartButton", "Try again",
                               UiRect::Center({520, 110}, {0, -40})),
         g, [](GameManagerScript& m) { m.RestartClicked(); });
    Bind(UiFactory::MakeButton(fail->gameObject(), "FailHomeButton", "Home",
                               UiRect::Center({520, 100}, {0, -170}), ButtonStyle::Secondary),
         g, [](GameManagerScript& m) { m.HomeClicked(); });
    game.FailedPanel = DialogRoot(fail);
    game.FailedPanel->GetComponent<engine::RectTransform>()->drawLayer = kFailedLayer;
}

// Builds the two screens offered after a fall: carrying on from the checkpoint, and watching a
// video to do so. Both end in a controller call, so the rules for which one appears are not kept
// here.
void BuildFallScreens(GameObject* hud, GameManagerScript& game) {
    engine::Ref<GameManagerScript> g(&game);
    engine::Image* chance = Screen(hud, "ChancePanel", "Off the course!", {820, 580}, UiPalette::accentRed);
    Body(chance->gameObject(), "The car fell. Carry on from the last checkpoint.", {720, 120}, {0, 95});
    // Left empty here. The controller supplies the text through chanceText.
    game.chanceText =
        UiFactory::Label(chance->gameObject(), "", UiRect::Center({720, 60}, {0, 0}), UiFontSizes::body,
                         UiPalette::accentRed, TextAnchor::MiddleCenter, true, "ChanceText");
    Bind(UiFactory::MakeButton(chance->gameObject(), "ChanceContinueButton", "Continue",
                               UiRect::At(UiAnchor::Bottom, {0, 50}, {460, 120})),
         g, [](GameManagerScript& m) { m.ContinueAfterChance(); });
    game.chancePanel = DialogRoot(chance);

    engine::Image* revive = Screen(hud, "ResetVideoPanel", "Last chance", {860, 640});
    Body(revive->gameObject(), "Watch a video to carry on from the last checkpoint.", {760, 110}, {0, 130});
    engine::Image* ring = NoHit(UiFactory::Panel(revive->gameObject(), UiRect::Center({170, 170}, {0, 10}),
                                                 UiPalette::hudBadge, "CountRing"));
    game.VideoCountText = UiFactory::Label(ring->gameObject(), "5", UiRect::Fill(), 96, UiPalette::white,
                                           TextAnchor::MiddleCenter, true, "VideoCountText");
    IconLabelButtonParts watch =
        IconLabelButton(revive->gameObject(), "ReviveVideoButton", "Video", "Revive",
                        UiRect::At(UiAnchor::Bottom, {0, 44}, {460, 130}), ButtonStyle::Success);
    Bind(watch.button, g, [](GameManagerScript& m) { m.WatchVideoToReset(); });
    game.ResetVideoPanel = DialogRoot(revive);
}

// Builds the passenger banner, the parking gauge and the rating dialog. The gauge's fill goes back
// to the caller through parts, while the others go straight to the controller.
void BuildSmallScreens(GameObject* hud, GameManagerScript& game, StuntLevelHudParts& parts) {
    engine::Ref<GameManagerScript> g(&game);
    // The passenger: a banner at the top and the parking gauge at the centre, low.
    engine::Image* pick = NoHit(UiFactory::Panel(hud, UiRect::At(UiAnchor::Top, {0, -150}, {900, 100}),
                                                 UiPalette::hudBadge, "PassengerPickPanel"));
    UiFactory::Label(pick->gameObject(), "Stop on the spot to pick up your passenger", UiRect::Fill(8),
                     UiFontSizes::body, UiPalette::white, TextAnchor::MiddleCenter, true)
        ->raycastTarget = false;
    pick->gameObject()->AddComponent<engine::UiScaleIn>();
    pick->gameObject()->SetActive(false);
    game.passengerPickpanel = pick->gameObject();
    engine::Image* gauge = NoHit(UiFactory::Panel(hud, UiRect::At(UiAnchor::Bottom, {0, 300}, {520, 56}),
                                                  UiPalette::hudBadge, "ParkingBar"));
    engine::Image* fill =
        NoHit(UiFactory::Panel(gauge->gameObject(), UiRect::Fill(8), UiPalette::accentGreen, "Fill"));
    fill->sprite = nullptr;
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    gauge->gameObject()->SetActive(false);
    // The caller gets the fill, but it is the parent frame that was deactivated. Showing the gauge
    // means activating the fill's parent; changing the fill amount alone shows nothing.
    parts.parkingBar = fill;

    engine::Image* rate = Screen(hud, "RateScreen", "Enjoying the levels?", {860, 560});
    // Five stars at x = -232, -116, 0, 116 and 232. Each is 96 wide, which leaves gaps of 20.
    for (int i = 0; i < 5; ++i)
        NoHit(UiFactory::Icon(rate->gameObject(), "Star", UiRect::Center({96, 96}, {(i - 2) * 116.0f, 70}),
                              UiPalette::taxiYellow, "Star"));
    Body(rate->gameObject(), "A quick rating in the store helps us a lot!", {760, 90}, {0, -40});
    // RateusPanel is read when the button is pressed, not when it is bound, so it does not matter
    // that the field is only assigned at the end of this function.
    Bind(UiFactory::MakeButton(rate->gameObject(), "NotNowButton", "Not now",
                               UiRect::At(UiAnchor::Bottom, {-190, 44}, {320, 110}), ButtonStyle::Secondary),
         g, [](GameManagerScript& m) { engine::SetActiveIfAlive(m.RateusPanel, false); });
    Bind(UiFactory::MakeButton(rate->gameObject(), "RateButton", "Rate",
                               UiRect::At(UiAnchor::Bottom, {190, 44}, {320, 110})),
         g, [](GameManagerScript& m) { m.LikeClicked(); });
    game.RateusPanel = DialogRoot(rate);
}

// Makes a dark blue sheet over the whole canvas at 85% opacity, switched off. It has no animation
// of its own: activating it dims the view at once.
GameObject* Fade(GameObject* hud, const std::string& name) {
    engine::Image* fade = NoHit(UiFactory::Panel(hud, UiRect::Fill(), Color::Hex(0x0B1530, 0.85f), name));
    fade->sprite = nullptr;
    fade->gameObject()->GetComponent<engine::RectTransform>()->drawLayer = kFadeLayer;
    fade->gameObject()->SetActive(false);
    return fade->gameObject();
}

}  // namespace

// Entry point, called once the controller and the intro camera exist. The order of the calls
// matters where one builder uses another's result, as with the controls and the parts structure.
StuntLevelHudParts BuildStuntLevelHud(GameManagerScript& game, StartCamScript& intro) {
    engine::Ref<GameManagerScript> g(&game);
    StuntLevelHudParts parts;
    GameObject* hud = UiFactory::CreateCanvas("StuntLevelCanvas", 0)->gameObject();
    BuildDrivingView(hud, game);
    GameObject* controls = BuildLevelControls(hud, game);
    BuildIntro(hud, intro, controls);
    BuildSmallScreens(hud, game, parts);
    BuildFallScreens(hud, game);
    BuildEndScreens(hud, game);

    engine::Image* pause = Screen(hud, "PauseScreen", "Paused", {1200, 720});
    Bind(UiFactory::MakeButton(pause->gameObject(), "ResumeButton", "Resume",
                               UiRect::Center({400, 110}, {-340, 80})),
         g, [](GameManagerScript& m) { m.ResumeGame(); });
    Bind(UiFactory::MakeButton(pause->gameObject(), "RestartButton", "Restart",
                               UiRect::Center({400, 100}, {-340, -60}), ButtonStyle::Secondary),
         g, [](GameManagerScript& m) { m.RestartClicked(); });
    Bind(UiFactory::MakeButton(pause->gameObject(), "HomeButton", "Home",
                               UiRect::Center({400, 100}, {-340, -190}), ButtonStyle::Secondary),
         g, [](GameManagerScript& m) { m.HomeClicked(); });
    // Takes the controls by reference, so BuildLevelControls must have run by now.
    BuildPauseSettings(pause->gameObject(), *controls);
    // How long this level took to load, small in the corner.
    engine::Text* loadTime = UiFactory::Label(
        pause->gameObject(), "", UiRect::At(UiAnchor::BottomLeft, {40, 24}, {560, 48}), UiFontSizes::minimum,
        UiPalette::inkSoft, TextAnchor::MiddleLeft, false, "LoadTimeText");
    // The label starts empty and is handed to the component that sits on the same object.
    loadTime->gameObject()->AddComponent<CheckLevelTime>()->label = loadTime;
    game.PauseDialouge = DialogRoot(pause);
    game.PauseDialouge->GetComponent<engine::RectTransform>()->drawLayer = kPausedLayer;

    game.FadePanel = Fade(hud, "FadePanel");
    // The controller and the intro camera share this one panel, so a change by either is seen by
    // both. The second fade belongs to the intro alone.
    intro.FadePanel = game.FadePanel;
    intro.fadepanel2 = Fade(hud, "FadePanel2");
    // The level opens from black.
    engine::Image* dawn = NoHit(UiFactory::Panel(hud, UiRect::Fill(), Color::Hex(0x000000), "StartBlackout"));
    // Unlike the other fades this one is opaque and left active, so it covers the gauges from the
    // first frame, while the pause button and count-down words on the next layer stay visible.
    dawn->sprite = nullptr;
    dawn->gameObject()->GetComponent<engine::RectTransform>()->drawLayer = kFadeLayer;
    dawn->gameObject()->AddComponent<Blackout>();
    game.Loading = FullScreenCover(hud, "Loading", "Loading...", false);
    // The highest layer in use, so the cover also hides the paused and failed screens when a level
    // is left from one of them.
    game.Loading->GetComponent<engine::RectTransform>()->drawLayer = kCoverLayer;
    return parts;
}

}  // namespace content
