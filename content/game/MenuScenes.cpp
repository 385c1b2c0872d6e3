#include "content/game/GameScenes.h"
#include "content/game/LoadingCover.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/CoinsText.h"
#include "game/menu/SceneSwitch.h"
#include "game/menu/VehicleSelection.h"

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

// A full-screen flat backdrop (panels draw over it).
void Backdrop(GameObject* canvas, Color color) {
    engine::Image* bg = UiFactory::Panel(canvas, UiRect::Fill(), color, "Backdrop");
    bg->sprite = nullptr;
    bg->raycastTarget = false;
}

// A road stripe across the bottom of a screen, with lane paint.
void Road(GameObject* canvas) {
    engine::Image* road = UiFactory::Panel(canvas, UiRect::At(UiAnchor::Bottom, {0, 0}, {1920, 220}),
                                           Color::Hex(0x3A3D42), "Road");
    road->sprite = nullptr;
    road->raycastTarget = false;
    for (int i = 0; i < 8; ++i) {
        engine::Image* paint = UiFactory::Panel(
            road->gameObject(), UiRect::At(UiAnchor::Left, {60.0f + i * 250.0f, 0}, {140, 14}),
            Color::Hex(0xF2F2F2), "LanePaint");
        paint->sprite = nullptr;
        paint->raycastTarget = false;
    }
}

void PlayMode(int mode) {
    ProfileKeys::Mode.Set(mode);
    engine::SceneLoader::LoadLevel(VehicleSelection::CurrentEnvName);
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

void BuildMainMenu(engine::Scene&) {
    GameObject* canvas = UiFactory::CreateCanvas("MainMenuCanvas")->gameObject();
    Backdrop(canvas, Color::Hex(0xA8D8FF));
    Road(canvas);
    UiFactory::Label(canvas, "CITY CAB", UiRect::At(UiAnchor::Top, {0, -60}, {1200, 150}), 110,
                     UiPalette::ink, TextAnchor::MiddleCenter, true, "Title");

    // Header: coins and experience, counted up each time the menu shows.
    engine::Text* coins = UiFactory::Badge(canvas, "COINSobject", "Coin", "0",
                                           UiRect::At(UiAnchor::TopLeft, {30, -30}, {300, 84}));
    coins->gameObject()->AddComponent<CoinsText>()->current = 0;
    engine::Text* xp = UiFactory::Badge(canvas, "XPobject", "Star", "0",
                                        UiRect::At(UiAnchor::TopLeft, {30, -128}, {300, 84}));
    xp->gameObject()->AddComponent<CoinsText>()->current = 1;

    // The mode choice.
    engine::Image* panel =
        UiFactory::Panel(canvas, UiRect::Center({980, 560}, {0, -20}), UiPalette::panel, "ModePanel");
    UiFactory::Label(panel->gameObject(), "Choose your shift", UiRect::At(UiAnchor::Top, {0, -30}, {900, 80}),
                     UiFontSizes::body, UiPalette::inkSoft, TextAnchor::MiddleCenter, true);
    OnClick(UiFactory::MakeButton(panel->gameObject(), "FreeModeButton", "Free Ride",
                                  UiRect::Center({640, 110}, {0, 110})),
            [] { PlayMode(0); });
    OnClick(UiFactory::MakeButton(panel->gameObject(), "CareerModeButton", "Career",
                                  UiRect::Center({640, 110}, {0, -20})),
            [] { PlayMode(1); });
    OnClick(UiFactory::MakeButton(panel->gameObject(), "LevelModeButton", "Taxi Levels",
                                  UiRect::Center({640, 110}, {0, -150}), ButtonStyle::Secondary),
            [] { PlayMode(2); });

    // Day or night city.
    engine::Ref<engine::Text> envLabel = UiFactory::Label(
        canvas, "Day city", UiRect::At(UiAnchor::BottomRight, {-60, 380}, {320, 60}), UiFontSizes::label,
        UiPalette::ink, TextAnchor::MiddleCenter, true, "EnvironmentLabel");
    OnClick(UiFactory::MakeButton(canvas, "DayButton", "Day",
                                  UiRect::At(UiAnchor::BottomRight, {-230, 260}, {150, 100}),
                                  ButtonStyle::Secondary),
            [envLabel] {
                VehicleSelection::SelectEnvironment(0);
                if (envLabel) envLabel->SetText("Day city");
            });
    OnClick(UiFactory::MakeButton(canvas, "NightButton", "Night",
                                  UiRect::At(UiAnchor::BottomRight, {-60, 260}, {150, 100}),
                                  ButtonStyle::Secondary),
            [envLabel] {
                VehicleSelection::SelectEnvironment(1);
                if (envLabel) envLabel->SetText("Night city");
            });
}

void BuildLoadScreen(engine::Scene&) { BuildLoadingCover("LoadScreenCanvas", "Loading..."); }

}  // namespace content
