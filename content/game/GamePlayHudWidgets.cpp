#include "content/game/GamePlayHudParts.h"

#include <cmath>

#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScaleIn.h"
#include "game/menu/BalanceText.h"
#include "game/taxi/GamePlayScript.h"

// The gameplay HUD's driving view: badges, dial gauges, the fare and mood cards, the stop
// gauge, the notices and the effects of a finished ride and a picked coin.
namespace content::gameplay_hud {
namespace {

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

// A dark HUD card with an icon on the left, a small caption and a bold value (returned).
engine::Text* HudCard(GameObject* parent, const std::string& name, const std::string& icon,
                      const std::string& caption, const std::string& value, const UiRect& rect,
                      engine::Color valueColor, engine::Image** iconOut) {
    engine::Image* card = NoHit(UiFactory::Panel(parent, rect, UiPalette::hudBadge, name));
    const float h = rect.size.y;
    engine::Image* ic = NoHit(UiFactory::Icon(
        card->gameObject(), icon, UiRect::At(UiAnchor::Left, {h * 0.14f, 0}, {h * 0.72f, h * 0.72f})));
    if (iconOut) *iconOut = ic;
    const float textLeft = h * 1.0f;
    UiRect captionRect =
        UiRect::At(UiAnchor::TopLeft, {textLeft, -8}, {rect.size.x - textLeft - 16, h * 0.36f});
    UiFactory::Label(card->gameObject(), caption, captionRect, UiFontSizes::minimum, Color::Hex(0xC9D2E0),
                     TextAnchor::MiddleLeft, false, "Caption");
    UiRect valueRect =
        UiRect::At(UiAnchor::BottomLeft, {textLeft, 6}, {rect.size.x - textLeft - 16, h * 0.6f});
    return UiFactory::Label(card->gameObject(), value, valueRect, 44, valueColor, TextAnchor::MiddleLeft,
                            true, name + "Value");
}

}  // namespace

engine::Image* NoHit(engine::Image* img) {
    img->raycastTarget = false;
    return img;
}

// Under the minimap: the fare of the ride and the customer's mood; at the
// centre, low: the stop gauge.
void BuildRideWidgets(GameObject* hud, GamePlayScript& game) {
    game.FairText =
        HudCard(hud, "FairObject", "Coin", "Fare", "0",
                UiRect::At(UiAnchor::TopRight, {-24, -376}, {332, 110}), UiPalette::taxiYellow, nullptr);
    game.FairText->gameObject()->SetName("FairText");
    game.FairObject = game.FairText->transform()->parent()->gameObject();
    game.FairObject->SetActive(false);

    engine::Image* face = nullptr;
    game.EmojiMode =
        HudCard(hud, "SmilyObj", "FaceHappy", "Customer", "Happy",
                UiRect::At(UiAnchor::TopRight, {-24, -502}, {332, 110}), UiPalette::white, &face);
    game.EmojiMode->gameObject()->SetName("EmojiMode");
    face->gameObject()->SetName("SmilieImgGameplay");
    game.SmilieImgGameplay = face;
    game.SmilyObj = game.EmojiMode->transform()->parent()->gameObject();
    game.SmilyObj->SetActive(false);
    for (int mood = 0; mood < 4; ++mood) game.smilies.push_back(engine::SpriteLibrary::Face(mood));

    // The gauge's own object is the filled ring, so showing or hiding it shows or hides the whole gauge.
    GameObject* gaugeGo =
        UiFactory::Node(hud, "ParkingGauge", UiRect::Center({230, 230}, {0, -150}))->gameObject();
    auto* fill = NoHit(gaugeGo->AddComponent<engine::Image>());
    fill->sprite = engine::SpriteLibrary::Get("Ring");
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Radial360;
    fill->color = UiPalette::accentGreen;
    fill->SetFillAmount(0);
    engine::Image* track =
        NoHit(UiFactory::Icon(gaugeGo, "Ring", UiRect::Fill(), UiPalette::hudBadge, "Track"));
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
        NoHit(UiFactory::Icon(halo, "Star",
                              UiRect::Center({size, size}, {std::sin(a) * 300, std::cos(a) * 300}),
                              i % 2 ? UiPalette::white : UiPalette::taxiYellow, "Star"));
    }
    GameObject* burst = UiFactory::Node(fx, "Burst", UiRect::Center({760, 300}, {0, 120}))->gameObject();
    auto* pop = burst->AddComponent<engine::UiScaleIn>();
    pop->from = 0.3f;
    pop->seconds = 0.35f;
    NoHit(UiFactory::Icon(burst, "Circle", UiRect::At(UiAnchor::Top, {0, 0}, {150, 150}),
                          UiPalette::accentGreen, "Badge"));
    NoHit(UiFactory::Icon(burst, "Check", UiRect::At(UiAnchor::Top, {0, -30}, {90, 90}), UiPalette::white,
                          "Check"));
    engine::Image* banner = NoHit(UiFactory::Panel(burst, UiRect::At(UiAnchor::Bottom, {0, 0}, {720, 140}),
                                                   UiPalette::accentGreen, "Banner"));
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
        engine::Image* shadow =
            NoHit(UiFactory::Panel(box, UiRect::Fill(-10), Color::Hex(0x000000, 0.25f), "Shadow"));
        shadow->sprite = engine::SpriteLibrary::Get("Shadow");
        shadow->rectTransform()->anchoredPosition = {0, -6};
        engine::Image* panel = NoHit(UiFactory::Panel(box, UiRect::Fill(), UiPalette::accentRed, "Panel"));
        UiFactory::Label(panel->gameObject(), text, UiRect::Fill(8), 56, UiPalette::white,
                         TextAnchor::MiddleCenter, true, "Text");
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

// A HUD badge: an icon (first child), the change bubble that pops up beside it
// for a moment (second child, its label inside; hidden) and the balance, which
// follows the stored value. Returns the badge; `balanceOut` receives the balance label.
GameObject* BalanceBadge(GameObject* hud, const std::string& name, const std::string& icon,
                         const UiRect& rect, BalanceText::Balance balance, engine::Text** balanceOut) {
    engine::Image* pill = NoHit(UiFactory::Panel(hud, rect, UiPalette::hudBadge, name));
    auto* pop = pill->gameObject()->AddComponent<engine::UiScaleIn>();
    pop->from = 1.0f;  // no scale-in when shown: badges only pop on a change
    const float h = rect.size.y;
    NoHit(UiFactory::Icon(pill->gameObject(), icon,
                          UiRect::At(UiAnchor::Left, {h * 0.12f, 0}, {h * 0.8f, h * 0.8f})));

    engine::Image* bubble =
        NoHit(UiFactory::Panel(pill->gameObject(), UiRect::At(UiAnchor::Right, {170, 0}, {150, h * 0.76f}),
                               UiPalette::taxiYellow, "Change"));
    engine::Text* change = UiFactory::Label(bubble->gameObject(), "", UiRect::Fill(4), UiFontSizes::body,
                                            UiPalette::ink, TextAnchor::MiddleCenter, true, "ChangeText");
    bubble->gameObject()->SetActive(false);

    UiRect valueRect = UiRect::Fill();
    valueRect.size = {-h * 1.2f, 0};
    valueRect.position = {h * 0.5f, 0};
    engine::Text* value = UiFactory::Label(pill->gameObject(), "0", valueRect, UiFontSizes::body,
                                           UiPalette::white, TextAnchor::MiddleLeft, true, "Balance");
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
    UiFactory::Icon(dial, icon, UiRect::At(UiAnchor::Center, {0, -size.y * 0.2f}, size * 0.22f),
                    UiPalette::white)
        ->raycastTarget = false;
    const float r = size.x * 0.36f;
    for (int end = 0; end < 2; ++end) {
        const float deg = (end ? 0.5f : -0.5f) * scale.sweep;
        const float rad = deg * 3.14159265f / 180.0f;
        UiFactory::Label(
            dial, end ? scale.high : scale.low,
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

}  // namespace content::gameplay_hud
