#include "content/game/GamePlayHud.h"

#include <cmath>
#include <functional>

#include "content/city/MinimapCamera.h"
#include "content/game/HintsHud.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiScaleIn.h"
#include "engine/ui/Text.h"
#include "engine/ui/Slider.h"
#include "game/data/GameAmounts.h"
#include "game/menu/BalanceText.h"
#include "game/menu/PauseScript.h"
#include "game/menu/TimerScript.h"
#include "game/vehicle/ControlsType.h"
#include "game/taxi/ClientPanel.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/ResetButtonControls.h"
#include "game/vehicle/ResetSteeringControls.h"
#include "game/vehicle/ResetTildControls.h"
#include "game/vehicle/Steeringwheel.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace content {
namespace {

using engine::Button;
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

// The HUD's top layers, over everything built at layer 0 (widgets, dialogs,
// hints): the pause button and the paused and failed screens stay reachable
// whatever dialog is open, so the player can always leave or restart; the
// loading covers hide all of it.
enum HudLayer : int { kPauseButtonLayer = 1, kPausedLayer = 2, kFailedLayer = 3, kCoverLayer = 4 };

GameObject* Layer(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = UiFactory::Node(parent, name, UiRect::Fill())->gameObject();
    go->SetActive(active);
    return go;
}

// By night the controls' dark discs melt into the dark street: a light rim keeps
// the edge of each one in view, as the day's bright street does for the disc.
void RimControlsForNight(GameObject* controls) {
    if (!engine::RenderSettings::night) return;
    engine::Transform* arrows = controls->transform()->Find("ArrowsLayout");
    for (engine::Transform* layer : {controls->transform(), arrows})
        for (const char* name : {"SteerLeft", "SteerRight", "Accelerator", "Brake", "Handbrake"})
            if (engine::Transform* t = layer ? layer->Find(name) : nullptr)
                UiFactory::Icon(t->gameObject(), "Ring", UiRect::Fill(), UiPalette::white.WithAlpha(0.45f), "NightRim")
                    ->raycastTarget = false;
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
    RimControlsForNight(controls);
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
    // The scheme's name between the arrows, its place among the six under it.
    pause->ControlText = UiFactory::Label(box, "Arrow buttons", UiRect::At(UiAnchor::Top, {0, -80}, {400, 80}),
                                          UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, true, "ControlText");
    for (int i = 0; i < 6; ++i) {
        UiFactory::Icon(box, "Circle", UiRect::At(UiAnchor::Top, {-100.0f + i * 40.0f, -162}, {20, 20}),
                        engine::Color::Hex(0xC9CDD3), "SchemeDot");
        engine::Image* mark = UiFactory::Icon(box, "Circle", UiRect::At(UiAnchor::Top, {-100.0f + i * 40.0f, -162}, {20, 20}),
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

// Turns its object about the screen normal, in real time (the completion
// burst keeps spinning while the game is frozen).
class HudSpin : public engine::Component {
public:
    float degreesPerSecond = 30.0f;
    void Update() override {
        angle_ += degreesPerSecond * engine::Time::unscaledDeltaTime();
        transform()->SetLocalEulerAngles({0, 0, angle_});
    }

private:
    float angle_ = 0;
};

// The stop gauge's faint track over the part of the ring not yet filled, so the
// ring reads as a whole circle at any progress.
class RingTrack : public engine::Component {
public:
    engine::Ref<engine::Image> fill, track;
    void LateUpdate() override {
        if (fill && track) track->SetFillAmount(1.0f - fill->fillAmount());
    }
};

engine::Image* NoHit(engine::Image* img) {
    img->raycastTarget = false;
    return img;
}

// A dark HUD card with an icon on the left, a small caption and a bold value (returned).
engine::Text* HudCard(GameObject* parent, const std::string& name, const std::string& icon, const std::string& caption,
                      const std::string& value, const UiRect& rect, engine::Color valueColor, engine::Image** iconOut) {
    engine::Image* card = NoHit(UiFactory::Panel(parent, rect, UiPalette::hudBadge, name));
    const float h = rect.size.y;
    engine::Image* ic = NoHit(
        UiFactory::Icon(card->gameObject(), icon, UiRect::At(UiAnchor::Left, {h * 0.14f, 0}, {h * 0.72f, h * 0.72f})));
    if (iconOut) *iconOut = ic;
    const float textLeft = h * 1.0f;
    UiRect captionRect = UiRect::At(UiAnchor::TopLeft, {textLeft, -8}, {rect.size.x - textLeft - 16, h * 0.36f});
    UiFactory::Label(card->gameObject(), caption, captionRect, UiFontSizes::minimum, Color::Hex(0xC9D2E0),
                     TextAnchor::MiddleLeft, false, "Caption");
    UiRect valueRect = UiRect::At(UiAnchor::BottomLeft, {textLeft, 6}, {rect.size.x - textLeft - 16, h * 0.6f});
    return UiFactory::Label(card->gameObject(), value, valueRect, 44, valueColor, TextAnchor::MiddleLeft, true,
                            name + "Value");
}

// Under the minimap: the fare of the ride and the customer's mood; at the
// centre, low: the stop gauge.
void BuildRideWidgets(GameObject* hud, GamePlayScript& game) {
    game.FairText = HudCard(hud, "FairObject", "Coin", "Fare", "0",
                            UiRect::At(UiAnchor::TopRight, {-24, -376}, {332, 110}), UiPalette::taxiYellow, nullptr);
    game.FairText->gameObject()->SetName("FairText");
    game.FairObject = game.FairText->transform()->parent()->gameObject();
    game.FairObject->SetActive(false);

    engine::Image* face = nullptr;
    game.EmojiMode = HudCard(hud, "SmilyObj", "FaceHappy", "Customer", "Happy",
                             UiRect::At(UiAnchor::TopRight, {-24, -502}, {332, 110}), UiPalette::white, &face);
    game.EmojiMode->gameObject()->SetName("EmojiMode");
    face->gameObject()->SetName("SmilieImgGameplay");
    game.SmilieImgGameplay = face;
    game.SmilyObj = game.EmojiMode->transform()->parent()->gameObject();
    game.SmilyObj->SetActive(false);
    for (int mood = 0; mood < 4; ++mood) game.smilies.push_back(engine::SpriteLibrary::Face(mood));

    // The gauge's own object is the filled ring, so showing or hiding it shows or hides the whole gauge.
    GameObject* gaugeGo = UiFactory::Node(hud, "ParkingGauge", UiRect::Center({230, 230}, {0, -150}))->gameObject();
    auto* fill = NoHit(gaugeGo->AddComponent<engine::Image>());
    fill->sprite = engine::SpriteLibrary::Get("Ring");
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Radial360;
    fill->color = UiPalette::accentGreen;
    fill->SetFillAmount(0);
    engine::Image* track = NoHit(UiFactory::Icon(gaugeGo, "Ring", UiRect::Fill(), UiPalette::hudBadge, "Track"));
    track->type = engine::ImageType::Filled;
    track->fillMethod = engine::FillMethod::Radial360;
    track->fillFromEnd = true;
    auto* follow = gaugeGo->AddComponent<RingTrack>();
    follow->fill = fill;
    follow->track = track;
    NoHit(UiFactory::Icon(gaugeGo, "Circle", UiRect::Center({150, 150}), UiPalette::hudBadge, "Disc"));
    UiFactory::Label(gaugeGo, "STOP", UiRect::Center({150, 70}), UiFontSizes::body, UiPalette::white,
                     TextAnchor::MiddleCenter, true, "Caption");
    gaugeGo->SetActive(false);
    game.parkingImg = fill;
}

// The ride-complete burst: a spinning halo of stars around a green banner.
GameObject* BuildCompleteEffect(GameObject* hud) {
    GameObject* fx = Layer(hud, "RideCompleteEffect", false);
    GameObject* halo = UiFactory::Node(fx, "Halo", UiRect::Center({700, 700}, {0, 120}))->gameObject();
    halo->AddComponent<HudSpin>()->degreesPerSecond = 40.0f;
    constexpr int kStars = 10;
    for (int i = 0; i < kStars; ++i) {
        const float a = i * 6.2831853f / kStars;
        const float size = i % 2 ? 56.0f : 84.0f;
        NoHit(UiFactory::Icon(halo, "Star", UiRect::Center({size, size}, {std::sin(a) * 300, std::cos(a) * 300}),
                              i % 2 ? UiPalette::white : UiPalette::taxiYellow, "Star"));
    }
    GameObject* burst = UiFactory::Node(fx, "Burst", UiRect::Center({760, 300}, {0, 120}))->gameObject();
    auto* pop = burst->AddComponent<engine::UiScaleIn>();
    pop->from = 0.3f;
    pop->seconds = 0.35f;
    NoHit(UiFactory::Icon(burst, "Circle", UiRect::At(UiAnchor::Top, {0, 0}, {150, 150}), UiPalette::accentGreen, "Badge"));
    NoHit(UiFactory::Icon(burst, "Check", UiRect::At(UiAnchor::Top, {0, -30}, {90, 90}), UiPalette::white, "Check"));
    engine::Image* banner =
        NoHit(UiFactory::Panel(burst, UiRect::At(UiAnchor::Bottom, {0, 0}, {720, 140}), UiPalette::accentGreen, "Banner"));
    UiFactory::Label(banner->gameObject(), "Ride complete!", UiRect::Fill(8), 72, UiPalette::white,
                     TextAnchor::MiddleCenter, true, "Text");
    return fx;
}

// A short bold banner shown under the timer for a second (red-light, crash and speeding notices).
engine::TemplateRef NoticeTemplate(const std::string& name, const std::string& text) {
    return engine::MakeTemplate(name, [text](GameObject& root) {
        auto* rt = root.AddComponent<engine::RectTransform>();
        UiRect::Fill().ApplyTo(*rt);
        GameObject* box = UiFactory::Node(&root, "Banner", UiRect::Center({560, 110}))->gameObject();
        auto* pop = box->AddComponent<engine::UiScaleIn>();
        pop->from = 0.6f;
        pop->seconds = 0.12f;
        engine::Image* shadow = NoHit(UiFactory::Panel(box, UiRect::Fill(-10), Color::Hex(0x000000, 0.25f), "Shadow"));
        shadow->sprite = engine::SpriteLibrary::Get("Shadow");
        shadow->rectTransform()->anchoredPosition = {0, -6};
        engine::Image* panel = NoHit(UiFactory::Panel(box, UiRect::Fill(), UiPalette::accentRed, "Panel"));
        UiFactory::Label(panel->gameObject(), text, UiRect::Fill(8), 56, UiPalette::white, TextAnchor::MiddleCenter, true,
                         "Text");
    });
}

// A small burst of gold sparks where a road coin was picked up.
engine::TemplateRef CoinSparkleTemplate() {
    return engine::MakeTemplate("CoinSparkle", [](GameObject& root) {
        auto* ps = root.AddComponent<engine::ParticleSystem>();
        ps->ApplyPreset(engine::ParticlePreset::CoinBurst);
        ps->settings.playOnAwake = true;
        ps->settings.additive = true;
        ps->settings.gravity = {0, -6.0f, 0};
        ps->settings.palette = {Color::Hex(0xFFC21A), Color::Hex(0xFFE07A), Color::white()};
    });
}

// A line of body text in a dialog, centred, wrapped.
engine::Text* Body(GameObject* panel, const std::string& text, Vector2 size, Vector2 offset,
                   int fontSize = UiFontSizes::body, engine::Color color = UiPalette::ink) {
    return UiFactory::Label(panel, text, UiRect::Center(size, offset), fontSize, color);
}

// The request panel of a new ride and the VIP notice.
void BuildRequestPanels(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Image* panel = Screen(hud, "ClientPanel", "New customer", {1000, 660});
    GameObject* p = panel->gameObject();
    auto* client = DialogRoot(panel)->AddComponent<ClientPanel>();
    NoHit(UiFactory::Icon(p, "Circle", UiRect::Center({170, 170}, {-330, 100}), UiPalette::secondary, "FaceBack"));
    NoHit(UiFactory::Icon(p, "FaceHappy", UiRect::Center({140, 140}, {-330, 100}), Color::white(), "Face"));
    client->clientName = UiFactory::Label(p, "Customer", UiRect::Center({600, 80}, {90, 130}), 52, UiPalette::ink,
                                          TextAnchor::MiddleLeft, true, "ClientName");
    client->clientType = UiFactory::Label(p, "Passenger", UiRect::Center({600, 60}, {90, 65}), UiFontSizes::body,
                                          UiPalette::inkSoft, TextAnchor::MiddleLeft, false, "ClientType");
    // The rule this customer cares about; the panel shows one of the two.
    auto rule = [p](const std::string& name, const std::string& text) {
        engine::Image* box = NoHit(UiFactory::Panel(p, UiRect::Center({860, 100}, {0, -60}),
                                                   Color::Hex(0xE5413B, 0.12f), name));
        NoHit(UiFactory::Icon(box->gameObject(), "Circle", UiRect::At(UiAnchor::Left, {24, 0}, {60, 60}),
                              UiPalette::accentRed, "Mark"));
        UiFactory::Label(box->gameObject(), "!", UiRect::At(UiAnchor::Left, {24, 0}, {60, 60}), UiFontSizes::body,
                         UiPalette::white, TextAnchor::MiddleCenter, true, "MarkText");
        UiFactory::Label(box->gameObject(), text, UiRect::At(UiAnchor::Left, {110, 0}, {730, 90}), UiFontSizes::body,
                         UiPalette::accentRed, TextAnchor::MiddleLeft, true, "Text");
        box->gameObject()->SetActive(false);
        return box->gameObject();
    };
    client->Overspeed = rule("Overspeed", "Please don't drive too fast!");
    client->redlight = rule("RedLight", "Please stop at red lights!");
    OnClick(UiFactory::MakeButton(p, "ClientPanelOkButton", "Let's go!", UiRect::At(UiAnchor::Bottom, {0, 44}, {440, 120})),
            [g] { if (g) g->OK_ButtonPressedClientPanel(); });
    game.clientPanelObject = DialogRoot(panel);

    engine::Image* vip = Screen(hud, "VipCarPanel", "VIP customer", {900, 560}, UiPalette::accentBlue);
    NoHit(UiFactory::Icon(vip->gameObject(), "Circle", UiRect::Center({110, 110}, {0, 75}), UiPalette::accentBlue, "IconBack"));
    NoHit(UiFactory::Icon(vip->gameObject(), "Star", UiRect::Center({64, 64}, {0, 75}), UiPalette::white, "Icon"));
    Body(vip->gameObject(), "This customer only rides in a luxury car. Find another fare for now!", {760, 100}, {0, -45});
    OnClick(UiFactory::MakeButton(vip->gameObject(), "VipCloseButton", "OK",
                                  UiRect::At(UiAnchor::Bottom, {0, 44}, {360, 110})),
            [] { if (SpawnHandler::instance) SpawnHandler::instance->CrossClickVipCarPanel(); });
    game.VipCarPanel = DialogRoot(vip);
}

// A station dialog: an icon, a line of text, "pay with coins" and "watch a
// video" buttons and a close button; returns the coins button's price label.
engine::Text* StationDialog(GameObject* hud, const std::string& name, const std::string& title, const std::string& icon,
                            const std::string& text, const std::string& buttonPrefix, GameObject** root,
                            std::function<void()> onCoins, std::function<void()> onVideo,
                            std::function<void()> onClose) {
    engine::Image* panel = Screen(hud, name, title, {940, 620});
    GameObject* p = panel->gameObject();
    NoHit(UiFactory::Icon(p, "Circle", UiRect::Center({140, 140}, {0, 95}), UiPalette::hudBadge, "IconBack"));
    NoHit(UiFactory::Icon(p, icon, UiRect::Center({84, 84}, {0, 95}), UiPalette::taxiYellow, "Icon"));
    Body(p, text, {820, 100}, {0, -20});
    IconLabelButtonParts coins = IconLabelButton(p, buttonPrefix + "CoinsButton", "Coin", "-0",
                                                 UiRect::At(UiAnchor::Bottom, {-210, 44}, {380, 120}));
    OnClick(coins.button, std::move(onCoins));
    IconLabelButtonParts video = IconLabelButton(p, buttonPrefix + "VideoButton", "Video", "Free",
                                                 UiRect::At(UiAnchor::Bottom, {210, 44}, {380, 120}), ButtonStyle::Success);
    OnClick(video.button, std::move(onVideo));
    OnClick(CloseButton(panel, buttonPrefix + "CloseButton"), std::move(onClose));
    *root = DialogRoot(panel);
    return coins.label;
}

// A small notice with an icon, a line of text and one OK button that closes it.
GameObject* NoticeDialog(GameObject* hud, const std::string& name, const std::string& title, const std::string& icon,
                         const std::string& text, const std::string& okName) {
    engine::Image* panel = Screen(hud, name, title, {800, 540}, UiPalette::accentGreen);
    GameObject* p = panel->gameObject();
    NoHit(UiFactory::Icon(p, "Circle", UiRect::Center({110, 110}, {0, 70}), UiPalette::accentGreen, "IconBack"));
    NoHit(UiFactory::Icon(p, icon, UiRect::Center({64, 64}, {0, 70}), UiPalette::white, "Icon"));
    Body(p, text, {700, 70}, {0, -45});
    GameObject* root = DialogRoot(panel);
    engine::Ref<GameObject> r(root);
    OnClick(UiFactory::MakeButton(p, okName, "OK", UiRect::At(UiAnchor::Bottom, {0, 40}, {320, 110})),
            [r] { if (r) r->SetActive(false); });
    return root;
}

void BuildStationDialogs(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    GameObject* root = nullptr;
    game.fuelPrice = StationDialog(
        hud, "FuelPanel", "Refuel", "Fuel", "Fill up the tank to keep driving.", "Fuel", &root,
        [g] { if (g) g->FuelFillOnCoins(); }, [g] { if (g) g->WatchVideoToFillFuelCar(); },
        [g] { if (g) g->CrossClickedFuelDialouge(); });
    game.FuelPanel = root;
    game.FullFuelPanel = NoticeDialog(hud, "FullFuelPanel", "Tank full", "Check", "Your tank is already full.",
                                      "FullFuelOkButton");

    game.repairPrice = StationDialog(
        hud, "DemagePanel", "Repair", "Wrench", "Fix the dents to keep your taxi on the road.", "Repair", &root,
        [g] { if (g) g->RepairCarOnCoins(); }, [g] { if (g) g->WatchVideoToRepairCar(); },
        [g] { if (g) g->CrossClickedRepairDialouge(); });
    game.DemagePanel = root;
    game.CarUptoDatePanel =
        NoticeDialog(hud, "CarUptoDatePanel", "All good!", "Check", "Your taxi needs no repair.", "UpToDateOkButton");
}

// Stands in for the coin store until it exists: tells the player how to earn coins.
void BuildStorePanel(GameObject* hud, GamePlayScript& game) {
    engine::Image* panel = Screen(hud, "StorePanel", "Not enough coins", {860, 540});
    GameObject* p = panel->gameObject();
    NoHit(UiFactory::Icon(p, "Coin", UiRect::Center({120, 120}, {0, 85})));
    Body(p, "Deliver customers and pick up coins on the road to earn more.", {760, 100}, {0, -40});
    GameObject* root = DialogRoot(panel);
    engine::Ref<GameObject> r(root);
    OnClick(UiFactory::MakeButton(p, "StoreCloseButton", "OK", UiRect::At(UiAnchor::Bottom, {0, 40}, {320, 110})),
            [r] { if (r) r->SetActive(false); });
    game.StorePanel = root;
}

// One line of the complete screen: a caption on the left, the value right-aligned before an icon or a unit.
engine::Text* ResultRow(GameObject* box, const std::string& name, const std::string& caption, float y,
                        const std::string& icon, const std::string& unit, int valueSize = 44) {
    UiFactory::Label(box, caption, UiRect::At(UiAnchor::Left, {36, y}, {400, 70}), UiFontSizes::body, UiPalette::inkSoft,
                     TextAnchor::MiddleLeft, false, name + "Caption");
    if (!icon.empty())
        NoHit(UiFactory::Icon(box, icon, UiRect::At(UiAnchor::Right, {-30, y}, {60, 60}),
                              icon == "Star" ? UiPalette::taxiYellow : Color::white(), name + "Icon"));
    else
        UiFactory::Label(box, unit, UiRect::At(UiAnchor::Right, {-30, y}, {60, 60}), UiFontSizes::body, UiPalette::inkSoft,
                         TextAnchor::MiddleCenter, true, name + "Unit");
    return UiFactory::Label(box, "0", UiRect::At(UiAnchor::Right, {-104, y}, {360, 70}), valueSize, UiPalette::ink,
                            TextAnchor::MiddleRight, true, name);
}

void BuildCompleteScreen(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Image* panel = Screen(hud, "LevelCompleteScreen", "Ride Complete", {1000, 840}, UiPalette::accentGreen);
    GameObject* p = panel->gameObject();

    // The customer's mood.
    game.SmilieImg = NoHit(UiFactory::Icon(p, "FaceHappy", UiRect::Center({120, 120}, {-100, 230}), Color::white(),
                                           "SmilieImg"));
    game.RideQualityText = UiFactory::Label(p, "Happy", UiRect::Center({380, 90}, {170, 230}), 56, UiPalette::ink,
                                            TextAnchor::MiddleLeft, true, "RideQualityText");

    engine::Image* box = NoHit(UiFactory::Panel(p, UiRect::Center({880, 380}, {0, -20}), UiPalette::secondary, "Results"));
    GameObject* b = box->gameObject();
    game.LevelCompleteCoinsText = ResultRow(b, "LevelCompleteCoinsText", "Fare", 130, "Coin", "");
    game.DistanceTraveledText = ResultRow(b, "DistanceTraveledText", "Distance", 55, "", "m");
    game.XpText = ResultRow(b, "XpText", "Experience", -20, "Star", "");
    NoHit(UiFactory::Panel(b, UiRect::At(UiAnchor::Center, {0, -75}, {820, 4}), Color::Hex(0xC9CDD3), "Divider"))
        ->sprite = nullptr;
    game.LevelCompleteTotalCoinsText = ResultRow(b, "LevelCompleteTotalCoinsText", "Total", -135, "Coin", "", 60);

    IconLabelButtonParts twice = IconLabelButton(p, "DoubleRewardButton", "Video", "Double it",
                                                 UiRect::At(UiAnchor::Bottom, {-225, 44}, {420, 130}),
                                                 ButtonStyle::Success);
    OnClick(twice.button, [g] { if (g) g->ShowDoubleReward(); });
    game.DoubleRewardBtn = twice.button;
    OnClick(UiFactory::MakeButton(p, "NextButton", "Next ride", UiRect::At(UiAnchor::Bottom, {225, 44}, {420, 130})),
            [g] {
                // The screen closes with the tap; the loading cover takes over until driving resumes.
                if (!g) return;
                if (g->levelcompleteScreen) g->levelcompleteScreen->SetActive(false);
                g->NextButtonClick();
            });
    game.levelcompleteScreen = DialogRoot(panel);
}

void BuildRateScreen(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Image* panel = Screen(hud, "RateScreen", "Enjoying the ride?", {860, 560});
    GameObject* p = panel->gameObject();
    for (int i = 0; i < 5; ++i)
        NoHit(UiFactory::Icon(p, "Star", UiRect::Center({96, 96}, {(i - 2) * 116.0f, 70}), UiPalette::taxiYellow,
                              "Star"));
    Body(p, "A quick rating in the store helps us a lot!", {760, 90}, {0, -40});
    OnClick(UiFactory::MakeButton(p, "NotNowButton", "Not now", UiRect::At(UiAnchor::Bottom, {-190, 44}, {320, 110}),
                                  ButtonStyle::Secondary),
            [g] { if (g) g->NotNow(); });
    OnClick(UiFactory::MakeButton(p, "RateButton", "Rate", UiRect::At(UiAnchor::Bottom, {190, 44}, {320, 110})),
            [g] { if (g) g->Rate(); });
    game.rateScreen = DialogRoot(panel);
}

// A side view of the offered rickshaw: green body with a short nose, yellow
// canopy on two posts, a small front wheel and a big rear one.
void RickshawPicture(GameObject* parent, Vector2 at) {
    GameObject* pic = UiFactory::Node(parent, "Rickshaw", UiRect::Center({380, 230}, at))->gameObject();
    const Color green = Color::Hex(0x2FA84F), yellow = UiPalette::taxiYellow, tyre = Color::Hex(0x2B2F36);
    auto part = [pic](const char* name, UiAnchor a, Vector2 pos, Vector2 size, Color c) {
        return NoHit(UiFactory::Panel(pic, UiRect::At(a, pos, size), c, name));
    };
    part("Canopy", UiAnchor::Top, {20, 0}, {300, 56}, yellow);
    part("FrontPost", UiAnchor::Top, {-104, -40}, {14, 100}, tyre);
    part("RearPost", UiAnchor::Top, {150, -40}, {14, 100}, tyre);
    part("Nose", UiAnchor::BottomLeft, {0, 34}, {130, 96}, green);
    part("Body", UiAnchor::BottomRight, {-10, 34}, {270, 112}, green);
    part("Seat", UiAnchor::BottomRight, {-40, 120}, {120, 44}, Color::Hex(0x7A4A2A));
    NoHit(UiFactory::Icon(pic, "Circle", UiRect::At(UiAnchor::BottomLeft, {8, 90}, {30, 30}), Color::Hex(0xFFF4C2),
                          "Headlight"));
    auto wheel = [pic, tyre](float x, float size) {
        NoHit(UiFactory::Icon(pic, "Circle", UiRect::At(UiAnchor::Bottom, {x, 0}, {size, size}), tyre, "Wheel"));
        NoHit(UiFactory::Icon(pic, "Circle", UiRect::At(UiAnchor::Bottom, {x, size * 0.3f}, {size * 0.4f, size * 0.4f}),
                              Color::Hex(0xC9CDD3), "Hub"));
    };
    wheel(-120, 70);
    wheel(110, 84);
}

// The free-vehicle offer sits on a canvas of its own: the game hides the HUD
// canvas while the offer is up.
void BuildFreeVehicleOffer(GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    GameObject* canvas = UiFactory::CreateCanvas("FreeRickshwaCanvas", 10)->gameObject();
    engine::Image* panel = Screen(canvas, "FreeRickshwaOffer", "Free rickshaw!", {900, 700}, Color::Hex(0x2FA84F));
    GameObject* p = panel->gameObject();
    RickshawPicture(p, {0, 70});
    Body(p, "Thanks for all your rides! A new rickshaw is waiting for you.", {800, 110}, {0, -115});
    GameObject* root = DialogRoot(panel);
    engine::Ref<GameObject> r(root);
    OnClick(UiFactory::MakeButton(p, "OfferCloseButton", "No thanks", UiRect::At(UiAnchor::Bottom, {0, 40}, {360, 110}),
                                  ButtonStyle::Secondary),
            [g, r] {
                if (r) r->SetActive(false);
                if (g) g->LevelComplete();
            });
    game.FreeRickshwa = root;
}

// A HUD badge: an icon (first child), the change bubble that pops up beside it
// for a moment (second child, its label inside; hidden) and the balance, which
// follows the stored value. Returns the badge; `balanceOut` receives the balance label.
GameObject* BalanceBadge(GameObject* hud, const std::string& name, const std::string& icon, const UiRect& rect,
                         BalanceText::Balance balance, engine::Text** balanceOut) {
    engine::Image* pill = NoHit(UiFactory::Panel(hud, rect, UiPalette::hudBadge, name));
    auto* pop = pill->gameObject()->AddComponent<engine::UiScaleIn>();
    pop->from = 1.0f;  // no scale-in when shown: badges only pop on a change
    const float h = rect.size.y;
    NoHit(UiFactory::Icon(pill->gameObject(), icon, UiRect::At(UiAnchor::Left, {h * 0.12f, 0}, {h * 0.8f, h * 0.8f})));

    engine::Image* bubble = NoHit(UiFactory::Panel(pill->gameObject(), UiRect::At(UiAnchor::Right, {170, 0}, {150, h * 0.76f}),
                                                   UiPalette::taxiYellow, "Change"));
    engine::Text* change = UiFactory::Label(bubble->gameObject(), "", UiRect::Fill(4), UiFontSizes::body, UiPalette::ink,
                                            TextAnchor::MiddleCenter, true, "ChangeText");
    bubble->gameObject()->SetActive(false);

    UiRect valueRect = UiRect::Fill();
    valueRect.size = {-h * 1.2f, 0};
    valueRect.position = {h * 0.5f, 0};
    engine::Text* value = UiFactory::Label(pill->gameObject(), "0", valueRect, UiFontSizes::body, UiPalette::white,
                                           TextAnchor::MiddleLeft, true, "Balance");
    auto* follow = value->gameObject()->AddComponent<BalanceText>();
    follow->balance = balance;
    follow->badge = pop;
    // Experience has its own pop-up, which the gameplay fills ("+25"); coins show every change here.
    if (balance == BalanceText::Balance::Coins) {
        follow->changeBubble = bubble->gameObject();
        follow->changeText = change;
    }
    if (balanceOut) *balanceOut = value;
    return pill->gameObject();
}

}  // namespace

// A needle dial whose scale spans `sweep` degrees, centred on the top, with a red
// band from `redFrom` to `redTo` degrees into the sweep. The returned needle reads
// 0 at the start of the scale when its z angle is 0 and turns clockwise as the
// game sets z = -angle, so the needle's own rotation is the reading.
struct DialScale {
    float sweep, redFrom, redTo;
    const char* low;
    const char* high;
};

GameObject* DialGauge(GameObject* hud, const std::string& name, const UiRect& rect, const std::string& icon,
                      const DialScale& scale) {
    GameObject* dial = UiFactory::Node(hud, name, rect)->gameObject();
    const Vector2 size = rect.size;
    auto disc = [&](const std::string& part, float share, engine::Color color) {
        engine::Image* img = UiFactory::Icon(dial, "Circle", UiRect::Center(size * share), color, part);
        img->raycastTarget = false;
        return img;
    };
    auto band = [&](const std::string& part, float from, float to, engine::Color color) {
        engine::Image* img = UiFactory::Icon(dial, "Ring", UiRect::Center(size * 0.9f), color, part);
        img->raycastTarget = false;
        img->type = engine::ImageType::Filled;
        img->fillMethod = engine::FillMethod::Radial360;
        img->SetFillAmount((to - from) / 360.0f);
        // Radial fills start at the top and run clockwise; turn the band to where it begins.
        img->transform()->SetLocalEulerAngles({0, 0, 0.5f * scale.sweep - from});
        return img;
    };
    disc("Face", 1.0f, UiPalette::hudBadge);
    band("Scale", 0.0f, scale.sweep, engine::Color::Hex(0xE9ECF1));
    band("RedZone", scale.redFrom, scale.redTo, UiPalette::accentRed);
    UiFactory::Icon(dial, icon, UiRect::At(UiAnchor::Center, {0, -size.y * 0.2f}, size * 0.22f), UiPalette::white)
        ->raycastTarget = false;
    const float r = size.x * 0.36f;
    for (int end = 0; end < 2; ++end) {
        const float deg = (end ? 0.5f : -0.5f) * scale.sweep;
        const float rad = deg * 3.14159265f / 180.0f;
        UiFactory::Label(dial, end ? scale.high : scale.low,
                         UiRect::At(UiAnchor::Center, {r * std::sin(rad), r * std::cos(rad) - 14.0f}, {56, 44}),
                         UiFontSizes::label, UiPalette::white, TextAnchor::MiddleCenter, true);
    }
    disc("Hub", 0.11f, UiPalette::taxiYellow);
    // The pivot turns the needle's zero to the start of the scale.
    GameObject* pivot = UiFactory::Node(dial, "NeedlePivot", UiRect::Fill())->gameObject();
    pivot->transform()->SetLocalEulerAngles({0, 0, 0.5f * scale.sweep});
    // A plain bar from the hub to the scale, over a small hub disc.
    UiRect nr = UiRect::Center({size.x * 0.035f, size.y * 0.40f});
    nr.pivot = {0.5f, 0.05f};
    auto* needle = UiFactory::Node(pivot, "Needle", nr)->gameObject()->AddComponent<engine::Image>();
    needle->color = UiPalette::taxiYellow;
    needle->raycastTarget = false;
    return needle->gameObject();
}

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
    game.FreeModeCoins = UiFactory::Panel(hud, UiRect::At(UiAnchor::TopLeft, {30, -226}, {280, 70}), UiPalette::hudBadge,
                                          "FreeModeCoins")->gameObject();
    UiFactory::Label(game.FreeModeCoins.get(), "Free ride", UiRect::Fill(6), UiFontSizes::label, UiPalette::white);
    game.FreeModeCoins->SetActive(false);

    // Top centre: the ride timer, shown while a ride runs.
    engine::Image* timerPanel =
        UiFactory::Panel(hud, UiRect::At(UiAnchor::Top, {0, -30}, {300, 96}), UiPalette::hudBadge, "TimerPanel");
    timer.timeText = UiFactory::Label(timerPanel->gameObject(), "0 : 00", UiRect::Fill(6), 48, UiPalette::white,
                                      TextAnchor::MiddleCenter, true, "TimeText");
    timerPanel->gameObject()->SetActive(false);

    // Bottom centre, between the controls: fuel (a 135 degree dial, empty on the left, red)
    // and damage (a 100 degree dial, wrecked on the right, red).
    game.fuelNeedle = DialGauge(hud, "FuelGauge", UiRect::At(UiAnchor::Bottom, {-130, 30}, {210, 210}), "Fuel",
                                {GameAmounts::kFuelDialDegrees, 0.0f, 25.0f, "E", "F"});
    game.DamageArrow = DialGauge(hud, "DamageGauge", UiRect::At(UiAnchor::Bottom, {130, 30}, {210, 210}), "Wrench",
                                 {GameAmounts::kDamageDialDegrees, 75.0f, 100.0f, "0", "!"});
    // Under the timer: the notices the game creates there for a second; and the sparkle of a picked road coin.
    game.redLightParent = UiFactory::Node(hud, "RedLightNotices", UiRect::At(UiAnchor::Top, {0, -150}, {800, 120}))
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
    OnClick(UiFactory::IconButton(gp, "PauseButton", "Pause", UiRect::At(UiAnchor::TopRight, {-380, -30}, {110, 110})),
            [g] { if (g) g->Pause(); });

    game.AllEffects.push_back(BuildCompleteEffect(hud));  // only the first effect is used
    BuildHintsAndSubtitles(hud);

    // Screens. Dialogs stack in the order they are built; the paused and failed
    // screens and the covers keep layers of their own above them (see HudLayer).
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
    game.pauseScreen->GetComponent<engine::RectTransform>()->drawLayer = kPausedLayer;

    // The failed screen: its title and reason name the cause when it is shown.
    engine::Image* fail = Screen(hud, "LevelFailScreen", "Ride over", {820, 640}, UiPalette::accentRed);
    if (engine::Transform* bar = fail->transform()->Find("TitleBar"))
        if (engine::Transform* title = bar->Find("Title")) game.failTitle = title->gameObject()->GetComponent<engine::Text>();
    game.failReason = UiFactory::Label(fail->gameObject(), "This run has ended.", UiRect::Center({740, 130}, {0, 95}),
                                       UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, false, "FailReason");
    OnClick(UiFactory::MakeButton(fail->gameObject(), "FailRestartButton", "Try again", UiRect::Center({520, 110}, {0, -60})),
            [g] { if (g) g->Restart(); });
    OnClick(UiFactory::MakeButton(fail->gameObject(), "FailHomeButton", "Home", UiRect::Center({520, 100}, {0, -190}),
                                  ButtonStyle::Secondary),
            [g] { if (g) g->Home(); });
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
    engine::Image* objPanel = UiFactory::Panel(objective, UiRect::Center({1000, 420}), UiPalette::panel, "Window");
    UiFactory::Label(objPanel->gameObject(), "", UiRect::Fill(40), UiFontSizes::body, UiPalette::ink,
                     TextAnchor::UpperCenter, false, "ObjectiveText");
    OnClick(UiFactory::MakeButton(objPanel->gameObject(), "ObjectiveOkButton", "OK",
                                  UiRect::At(UiAnchor::Bottom, {0, 40}, {300, 100})),
            [g] { if (g) g->OK_ButtonPressed(); });
    objective->SetActive(false);
    game.objectiveScreen = objective;

    BuildFreeVehicleOffer(game);

    game.loading = FullScreenCover(hud, "Loading", "Loading...", false);
    game.LoadingatStart = FullScreenCover(hud, "LoadingAtStart", "Getting your taxi ready...", true);
    for (GameObject* cover : {game.loading.get(), game.LoadingatStart.get()})
        cover->GetComponent<engine::RectTransform>()->drawLayer = kCoverLayer;
}

}  // namespace content
