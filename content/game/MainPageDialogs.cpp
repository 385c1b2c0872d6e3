/*
 * Builds the settings, quit and privacy dialogs over the menu's pages. Each builder fills a
 * UiFactory dialog with buttons that call a controller through a tested Ref, then stores the
 * dialog's root in the controllers' fields so that they can reach it. The settings and quit roots
 * go to both MainMenuScript and MainMenu and start hidden, while the privacy root goes to MainMenu
 * alone. Settings choices pass through SettingScript, apart from the sound and music toggles,
 * which call MainMenuScript.
 */
#include "content/game/MainPage.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "game/ads/Adscaller_Tal.h"
#include "game/ads/DestroyAdsLoadPannel.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MainMenuScript.h"
#include "game/menu/SettingScript.h"
#include "game/vehicle/ControlsType.h"

// The menu's dialogs: settings, quit and the privacy gate.
namespace content::main_menu {

using engine::ButtonStyle;
using engine::GameObject;
using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;
using engine::Vector2;

namespace {

// Labels span -600 to -340 from the panel's centre line, which leaves 40 before the first chip's
// left edge at -300.
void RowLabel(GameObject* panel, const std::string& text, float y) {
    UiFactory::Label(panel, text, UiRect::At(UiAnchor::Top, {-470, y}, {260, 70}), UiFontSizes::body,
                     UiPalette::inkSoft, TextAnchor::MiddleLeft, true, "RowLabel");
}

// A choice chip with a tick mark (returned, hidden) in its corner.
GameObject* Chip(GameObject* panel, const std::string& name, const std::string& label, const UiRect& rect,
                 std::function<void()> onClick) {
    engine::Button* chip = UiFactory::MakeButton(panel, name, label, rect, ButtonStyle::Secondary);
    if (auto* text = chip->gameObject()->GetComponentInChildren<engine::Text>())
        text->fontSize = UiFontSizes::label;
    OnClick(chip, std::move(onClick));
    // One node holds the bar, the disc and the check mark, so a single SetActive on it shows or
    // hides the whole mark.
    GameObject* tick = UiFactory::Node(chip->gameObject(), "Tick", UiRect::Fill())->gameObject();
    UiFactory::Panel(tick, UiRect::At(UiAnchor::Bottom, {0, 10}, {rect.size.x - 60, 10}),
                     UiPalette::taxiYellow, "Chosen")
        ->raycastTarget = false;
    // The disc reaches 10 past the chip's corner and 34 inside it. The 32-wide check, offset by 4,
    // has the same centre, 12 inside the corner; changing one size means moving the offset too.
    UiFactory::Icon(tick, "Circle", UiRect::At(UiAnchor::TopRight, {10, 10}, {44, 44}),
                    UiPalette::accentGreen, "TickBack")
        ->raycastTarget = false;
    UiFactory::Icon(tick, "Check", UiRect::At(UiAnchor::TopRight, {4, 4}, {32, 32}), UiPalette::white,
                    "TickMark")
        ->raycastTarget = false;
    tick->SetActive(false);
    return tick;
}

// An on/off toggle: child 0 the "off" look (pressing turns it on), child 1 the "on" look.
GameObject* Toggle(GameObject* panel, const std::string& name, const std::string& label, Vector2 at,
                   std::function<void(GameObject*)> turnOn, std::function<void(GameObject*)> turnOff,
                   const char* onIcon, const char* offIcon) {
    // Both looks fill the same rectangle, so just one of them should be active at a time. The off
    // look must be made first to stay child 0.
    GameObject* toggle =
        UiFactory::Node(panel, name, UiRect::At(UiAnchor::Top, at, {400, 110}))->gameObject();
    engine::Ref<GameObject> t(toggle);
    const UiRect fill = UiRect::Center({400, 110});
    // The buttons are named for what a press does, the labels for the present state: the
    // "OnButton" reads "Off".
    IconLabelButtonParts off =
        IconLabelButton(toggle, name + "OnButton", offIcon, label + ": Off", fill, ButtonStyle::Secondary);
    // The callback receives the toggle node, not the button, so it can reach both looks. It is
    // called without a check, so an empty function must not be passed.
    OnClick(off.button, [t, turnOn] {
        if (t) turnOn(t.get());
    });
    IconLabelButtonParts on =
        IconLabelButton(toggle, name + "OffButton", onIcon, label + ": On", fill, ButtonStyle::Success);
    OnClick(on.button, [t, turnOff] {
        if (t) turnOff(t.get());
    });
    // The toggle starts with its "on" look showing.
    off.button->gameObject()->SetActive(false);
    return toggle;
}

}  // namespace

void BuildSettingsDialog(GameObject* canvas, MainMenuScript& menu, MainMenu& gate) {
    engine::Ref<MainMenuScript> m(&menu);
    engine::Image* panel = UiFactory::Dialog(canvas, "SettingsPanel", "Settings", {1340, 820});
    GameObject* p = panel->gameObject();
    auto* settings = p->AddComponent<SettingScript>();
    engine::Ref<SettingScript> s(settings);

    RowLabel(p, "Controls", -150);
    // The order of the ticks is the scheme index that SetControls receives, so tick i belongs to
    // scheme i. Chip centres fall at -150, 170 and 490.
    for (int i = 0; i < 3; ++i)
        settings->ControlsTicks.push_back(
            Chip(p, "Controls" + std::to_string(i) + "Button", ControlsType::SchemeName(i),
                 UiRect::At(UiAnchor::Top, {-150.0f + i * 320.0f, -150}, {300, 96}), [s, i] {
                     if (s) s->SetControls(i);
                 }));

    RowLabel(p, "Graphics", -290);
    for (int i = 0; i < engine::QualitySettings::kLevels; ++i) {
        // Three chips to a row: index 4 gives column 1 and row 1, so x is 170 and y is -370. The
        // layout has room for two rows, since a third would start at -480 and run into the volume
        // row at -500.
        const float x = -150.0f + (i % 3) * 320.0f, y = -260.0f - (i / 3) * 110.0f;
        settings->QualityTicks.push_back(Chip(p, "Quality" + std::to_string(i) + "Button",
                                              engine::QualitySettings::Name(i),
                                              UiRect::At(UiAnchor::Top, {x, y}, {300, 96}), [s, i] {
                                                  if (s) s->SetQuality(i);
                                              }));
    }

    RowLabel(p, "Volume", -500);
    // Centred at 170 and 940 wide, the slider runs from -300 to 640, in line with the outer edges
    // of the chips.
    engine::Slider* volume = UiFactory::MakeSlider(
        p, "VolumeSlider", UiRect::At(UiAnchor::Top, {170, -510}, {940, 60}), 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::Slider> vs(volume);
    // The new value is ignored because SetSound takes the slider itself. The slider is captured as
    // a Ref and tested like the script.
    volume->onValueChanged.AddListener([s, vs](float) {
        if (s && vs) s->SetSound(vs.get());
    });
    settings->soundSlider = volume;

    menu.soundPannel = Toggle(
        p, "Sound", "Sound", {-230, -640},
        [m](GameObject* t) {
            if (m) m->SoundOn(t);
        },
        [m](GameObject* t) {
            if (m) m->SoundOff(t);
        },
        "SoundOn", "SoundOff");
    // Music has its own "on" icon but shares the "SoundOff" icon with the sound toggle.
    menu.musicPannel = Toggle(
        p, "Music", "Music", {230, -640},
        [m](GameObject* t) {
            if (m) m->MusicOn(t);
        },
        [m](GameObject* t) {
            if (m) m->MusicOff(t);
        },
        "Music", "SoundOff");

    // Closing is the back button: it leads to the page below.
    OnClick(CloseButton(panel, "SettingsCloseButton"), [m] {
        if (m) m->BacktoMM();
    });
    // The root is hidden rather than the panel, and both controllers get the same object, so
    // either one acts on the whole dialog.
    GameObject* root = DialogRoot(panel);
    root->SetActive(false);
    menu.settingsPannel = root;
    gate.settingsPanel = root;
}

void BuildQuitDialog(GameObject* canvas, MainMenuScript& menu, MainMenu& gate) {
    engine::Ref<MainMenu> g(&gate);
    engine::Image* panel =
        UiFactory::Dialog(canvas, "QuitPanel", "Leaving?", {900, 520}, UiPalette::accentRed);
    GameObject* p = panel->gameObject();
    Body(p, "Park the cab and quit the game?", UiRect::Center({780, 120}, {0, 20}));
    OnClick(UiFactory::MakeButton(p, "QuitYesButton", "Quit",
                                  UiRect::At(UiAnchor::Bottom, {-200, 50}, {340, 120}), ButtonStyle::Danger),
            [g] {
                if (g) g->QuitYes();
            });
    OnClick(UiFactory::MakeButton(p, "QuitNoButton", "Keep driving",
                                  UiRect::At(UiAnchor::Bottom, {200, 50}, {340, 120})),
            [g] {
                if (g) g->QuitNo();
            });
    // The close button counts as "Keep driving": both call QuitNo.
    OnClick(CloseButton(panel, "QuitCloseButton"), [g] {
        if (g) g->QuitNo();
    });
    // The first time the player asks to leave: an interstitial, behind a card
    // that removes itself once the ad has closed.
    engine::Image* adCard = UiFactory::Panel(p, UiRect::Fill(), UiPalette::panel, "AdLoadingPanel");
    Body(adCard->gameObject(), "Loading ad...", UiRect::Center({780, 120}));
    GameObject* root = DialogRoot(panel);
    // The root is hidden before the two ad components are added, so they join an inactive dialog
    // instead of a live one while the menu is being built. Keep this order.
    root->SetActive(false);
    adCard->gameObject()->AddComponent<Adscaller_Tal>();
    adCard->gameObject()->AddComponent<DestroyAdsLoadPannel>();
    menu.exitPannel = root;
    gate.quitPanel = root;
}

void BuildPrivacyDialog(GameObject* canvas, MainMenu& gate) {
    engine::Ref<MainMenu> g(&gate);
    engine::Image* panel = UiFactory::Dialog(canvas, "PrivacyPolicyPanel", "Privacy Policy", {1160, 680});
    GameObject* p = panel->gameObject();
    Body(p,
         "Welcome to City Cab! The game keeps your progress on this device and may show ads. "
         "Please read our privacy policy and accept it to start driving.",
         UiRect::Center({1000, 220}, {0, 90}));
    // Reading the policy is no answer to the dialog; it calls its own handler, apart from Accept
    // and Decline.
    OnClick(UiFactory::MakeButton(p, "PrivacyPolicyLinkButton", "Read the policy",
                                  UiRect::Center({440, 96}, {0, -70}), ButtonStyle::Secondary),
            [g] {
                if (g) g->PrivacyPolicyLink();
            });
    OnClick(
        UiFactory::MakeButton(p, "DeclinePolicyButton", "Decline",
                              UiRect::At(UiAnchor::Bottom, {-230, 50}, {380, 120}), ButtonStyle::Secondary),
        [g] {
            if (g) g->DeclinePolicy();
        });
    OnClick(UiFactory::MakeButton(p, "AcceptPolicyButton", "Accept",
                                  UiRect::At(UiAnchor::Bottom, {230, 50}, {380, 120})),
            [g] {
                if (g) g->AcceptPolicy();
            });
    // Unlike the other two roots, this one is not deactivated here. No CloseButton is added
    // either, so the player's answer goes through Accept or Decline.
    gate.policyPanel = DialogRoot(panel);
}

}  // namespace content::main_menu
