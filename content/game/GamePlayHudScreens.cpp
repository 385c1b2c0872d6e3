/*
 * Builds the HUD's dialogs and covers from UiFactory widgets and wires them to the scripts behind
 * them. The widgets that change during play are stored in public fields of GamePlayScript or
 * PauseScript, while button taps travel the other way, through callbacks into those scripts.
 * Screen makes the hidden frame that the complete and rate screens fill; each then stores its
 * DialogRoot, the object to activate when the screen is to be seen. The callbacks outlive the
 * builder calls, so they hold engine::Ref handles by value and test them before use.
 */
#include "content/game/GamePlayHudParts.h"

#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/PauseScript.h"
#include "game/taxi/GamePlayScript.h"
#include "game/vehicle/ControlsType.h"
#include "game/vehicle/VehicleStandardInput.h"

// The gameplay HUD's screens: the frame they share, the pause settings, the complete and
// rate screens and the loading covers.
namespace content::gameplay_hud {
namespace {

// One line of the complete screen: a caption on the left, the value right-aligned before an icon or a unit.
engine::Text* ResultRow(GameObject* box, const std::string& name, const std::string& caption, float y,
                        const std::string& icon, const std::string& unit, int valueSize = 44) {
    // The y offset counts from the middle of the box, upwards positive, and all parts of a row
    // share it so they line up.
    UiFactory::Label(box, caption, UiRect::At(UiAnchor::Left, {36, y}, {400, 70}), UiFontSizes::body,
                     UiPalette::inkSoft, TextAnchor::MiddleLeft, false, name + "Caption");
    // A non-empty icon name wins and the unit is then ignored; the Distance row passes an empty
    // one to get its "m". Only the star is tinted, other icons are drawn with plain white.
    if (!icon.empty())
        NoHit(UiFactory::Icon(box, icon, UiRect::At(UiAnchor::Right, {-30, y}, {60, 60}),
                              icon == "Star" ? UiPalette::taxiYellow : Color::white(), name + "Icon"));
    else
        UiFactory::Label(box, unit, UiRect::At(UiAnchor::Right, {-30, y}, {60, 60}), UiFontSizes::body,
                         UiPalette::inkSoft, TextAnchor::MiddleCenter, true, name + "Unit");
    // The value ends 104 from the right edge. The icon or unit takes up 30 to 90, which leaves a
    // gap of 14. This label gets the bare row name, the other parts add a suffix to it.
    return UiFactory::Label(box, "0", UiRect::At(UiAnchor::Right, {-104, y}, {360, 70}), valueSize,
                            UiPalette::ink, TextAnchor::MiddleRight, true, name);
}

}  // namespace

// Returns the panel, which is where callers add their content, but hides the dialog's root.
// Activating the panel alone would therefore not bring the screen up; use DialogRoot(panel) for
// that.
engine::Image* Screen(GameObject* hud, const std::string& name, const std::string& title, Vector2 size,
                      engine::Color titleColor) {
    engine::Image* panel = UiFactory::Dialog(hud, name, title, size, titleColor);
    DialogRoot(panel)->SetActive(false);
    return panel;
}

GameObject* FullScreenCover(GameObject* hud, const std::string& name, const std::string& text, bool active) {
    engine::Image* cover = UiFactory::Panel(hud, UiRect::Fill(), engine::Color::Hex(0x1E2A50), name);
    // Without a sprite the image is a flat block of colour that reaches the screen's edges.
    cover->sprite = nullptr;
    UiFactory::Label(cover->gameObject(), "CITY CAB", UiRect::Center({1200, 160}, {0, 80}), 96,
                     UiPalette::taxiYellow, TextAnchor::MiddleCenter, true);
    UiFactory::Label(cover->gameObject(), text, UiRect::Center({900, 80}, {0, -60}), UiFontSizes::body,
                     UiPalette::white);
    cover->gameObject()->SetActive(active);
    return cover->gameObject();
}

// The pause screen's settings: control scheme marks, graphics step, volume.
void BuildPauseSettings(GameObject* panel, GameObject& controls) {
    GameObject* box =
        UiFactory::Node(panel, "Settings", UiRect::Center({620, 520}, {260, -60}))->gameObject();
    auto* pause = box->AddComponent<PauseScript>();
    engine::Ref<PauseScript> p(pause);
    auto* layouts = controls.AddComponent<ControlsType>();
    // The input component must already be on `controls` when this runs; without it the layouts'
    // Controls keeps its initial state.
    if (auto* in = controls.GetComponent<VehicleStandardInput>()) layouts->Controls = in->Controls;
    pause->controlsType = layouts;

    // From here down, offsets are measured from the top of the box, so more negative is lower. The
    // last item, the slider, starts at 440 and is 60 high, ending 20 short of the box's 520.
    UiFactory::Label(box, "Controls", UiRect::At(UiAnchor::Top, {0, -10}, {600, 60}), UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleCenter, true);
    OnClick(UiFactory::IconButton(box, "PreviousControls", "ArrowLeft",
                                  UiRect::At(UiAnchor::Top, {-260, -80}, {80, 80})),
            [p] {
                if (p) p->SetPreviousControls();
            });
    OnClick(UiFactory::IconButton(box, "NextControls", "ArrowRight",
                                  UiRect::At(UiAnchor::Top, {260, -80}, {80, 80})),
            [p] {
                if (p) p->SetNextControls();
            });
    // The scheme's name between the arrows, its place among the six under it.
    pause->ControlText =
        UiFactory::Label(box, "Arrow buttons", UiRect::At(UiAnchor::Top, {0, -80}, {400, 80}),
                         UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, true, "ControlText");
    // The dots are centred on the box: x runs from -100 for i = 0 to 100 for i = 5, in steps of
    // 40.
    for (int i = 0; i < 6; ++i) {
        UiFactory::Icon(box, "Circle", UiRect::At(UiAnchor::Top, {-100.0f + i * 40.0f, -162}, {20, 20}),
                        engine::Color::Hex(0xC9CDD3), "SchemeDot");
        // The yellow mark has exactly the grey dot's place and size and is added after it, so
        // showing a mark lights its dot and hiding it uncovers the grey again.
        engine::Image* mark =
            UiFactory::Icon(box, "Circle", UiRect::At(UiAnchor::Top, {-100.0f + i * 40.0f, -162}, {20, 20}),
                            UiPalette::taxiYellow, "SchemeMark" + std::to_string(i));
        mark->gameObject()->SetActive(false);
        // Left to right order matters, as the index in this list is the dot's place. These are the
        // marks, not the input's Controls handed to the layouts above.
        pause->Controls.push_back(mark->gameObject());
    }

    UiFactory::Label(box, "Graphics", UiRect::At(UiAnchor::Top, {0, -190}, {600, 60}), UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleCenter, true);
    OnClick(UiFactory::IconButton(box, "LowerQuality", "ArrowLeft",
                                  UiRect::At(UiAnchor::Top, {-260, -260}, {80, 80})),
            [p] {
                if (p) p->DecreaseGameQuality();
            });
    OnClick(UiFactory::IconButton(box, "RaiseQuality", "ArrowRight",
                                  UiRect::At(UiAnchor::Top, {260, -260}, {80, 80})),
            [p] {
                if (p) p->IncreaseGameQuality();
            });
    pause->GraphicsText =
        UiFactory::Label(box, "Good", UiRect::At(UiAnchor::Top, {0, -260}, {360, 80}), UiFontSizes::body,
                         UiPalette::ink, TextAnchor::MiddleCenter, true, "GraphicsText");

    UiFactory::Label(box, "Volume", UiRect::At(UiAnchor::Top, {0, -370}, {600, 60}), UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleCenter, true);
    engine::Slider* volume = UiFactory::MakeSlider(
        box, "VolumeSlider", UiRect::At(UiAnchor::Top, {0, -440}, {520, 60}), 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::Slider> vs(volume);
    // SetSound takes the slider itself, so the new value passed to the listener goes unused.
    volume->onValueChanged.AddListener([p, vs](float) {
        if (p && vs) p->SetSound(vs.get());
    });
    pause->soundSlider = volume;
}

// A line of body text in a dialog, centred, wrapped.
engine::Text* Body(GameObject* panel, const std::string& text, Vector2 size, Vector2 offset, int fontSize,
                   engine::Color color) {
    return UiFactory::Label(panel, text, UiRect::Center(size, offset), fontSize, color);
}

void BuildCompleteScreen(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Image* panel =
        Screen(hud, "LevelCompleteScreen", "Ride Complete", {1000, 840}, UiPalette::accentGreen);
    GameObject* p = panel->gameObject();

    // The customer's mood.
    game.SmilieImg = NoHit(UiFactory::Icon(p, "FaceHappy", UiRect::Center({120, 120}, {-100, 230}),
                                           Color::white(), "SmilieImg"));
    // The face spans x -160 to -40 and this label starts at -20, so the two read as one centred
    // line.
    game.RideQualityText = UiFactory::Label(p, "Happy", UiRect::Center({380, 90}, {170, 230}), 56,
                                            UiPalette::ink, TextAnchor::MiddleLeft, true, "RideQualityText");

    // The box is 380 high, so its rows must stay within 190 of the middle. The first three are 75
    // apart (130, 55, -20); the total sits at -135, leaving room for the divider at -75.
    engine::Image* box =
        NoHit(UiFactory::Panel(p, UiRect::Center({880, 380}, {0, -20}), UiPalette::secondary, "Results"));
    GameObject* b = box->gameObject();
    game.LevelCompleteCoinsText = ResultRow(b, "LevelCompleteCoinsText", "Fare", 130, "Coin", "");
    game.DistanceTraveledText = ResultRow(b, "DistanceTraveledText", "Distance", 55, "", "m");
    game.XpText = ResultRow(b, "XpText", "Experience", -20, "Star", "");
    NoHit(UiFactory::Panel(b, UiRect::At(UiAnchor::Center, {0, -75}, {820, 4}), Color::Hex(0xC9CDD3),
                           "Divider"))
        ->sprite = nullptr;
    game.LevelCompleteTotalCoinsText =
        ResultRow(b, "LevelCompleteTotalCoinsText", "Total", -135, "Coin", "", 60);

    // Two buttons 420 wide, centred at -225 and 225, leave 30 between them.
    IconLabelButtonParts twice =
        IconLabelButton(p, "DoubleRewardButton", "Video", "Double it",
                        UiRect::At(UiAnchor::Bottom, {-225, 44}, {420, 130}), ButtonStyle::Success);
    OnClick(twice.button, [g] {
        if (g) g->ShowDoubleReward();
    });
    game.DoubleRewardBtn = twice.button;
    engine::Button* next = UiFactory::MakeButton(p, "NextButton", "Next ride",
                                                 UiRect::At(UiAnchor::Bottom, {225, 44}, {420, 130}));
    // Screen has already hidden the dialog, so the search for the button's label must include
    // inactive objects, hence the true.
    game.NextButtonText = next->gameObject()->GetComponentInChildren<engine::Text>(true);
    OnClick(next, [g] {
        // The screen closes with the tap; the loading cover takes over until driving resumes.
        if (!g) return;
        // Hiding comes before NextButtonClick, so whatever that call does to the screen stands and
        // is not undone here.
        if (g->levelcompleteScreen) g->levelcompleteScreen->SetActive(false);
        g->NextButtonClick();
    });
    // Set after the callback above is created, which works because the callback reads the field at
    // the time of the tap.
    game.levelcompleteScreen = DialogRoot(panel);
}

void BuildRateScreen(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Image* panel = Screen(hud, "RateScreen", "Enjoying the ride?", {860, 560});
    GameObject* p = panel->gameObject();
    // Five stars 96 wide, 116 apart: x runs from -232 to 232 with 20 between neighbours. They are
    // decoration and take no taps; the only choices are the two buttons.
    for (int i = 0; i < 5; ++i)
        NoHit(UiFactory::Icon(p, "Star", UiRect::Center({96, 96}, {(i - 2) * 116.0f, 70}),
                              UiPalette::taxiYellow, "Star"));
    Body(p, "A quick rating in the store helps us a lot!", {760, 90}, {0, -40});
    // Neither button hides the dialog here, unlike "Next ride" on the complete screen; the tap is
    // only passed on to the script.
    OnClick(
        UiFactory::MakeButton(p, "NotNowButton", "Not now",
                              UiRect::At(UiAnchor::Bottom, {-190, 44}, {320, 110}), ButtonStyle::Secondary),
        [g] {
            if (g) g->NotNow();
        });
    OnClick(
        UiFactory::MakeButton(p, "RateButton", "Rate", UiRect::At(UiAnchor::Bottom, {190, 44}, {320, 110})),
        [g] {
            if (g) g->Rate();
        });
    game.rateScreen = DialogRoot(panel);
}

}  // namespace content::gameplay_hud
