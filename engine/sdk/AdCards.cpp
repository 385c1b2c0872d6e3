/*
 * Mirrors the hub's state in interface widgets by polling it on every update instead of listening
 * to events. Update builds the root and its two canvases on first need, then matches banner strips
 * to the visible banners by index and fills the card from the presented ad. Strips and card are
 * switched off and reused, so whatever depends on the ad is rewritten on each pass. Taps travel
 * the other way, through weak pointers to the hub, which acts on them in its own frame step.
 */
#include "engine/sdk/AdCards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/sdk/AdBannerLayout.h"
#include "engine/sdk/AdCore.h"
#include "engine/sdk/AdHub.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiPalette.h"

namespace engine {
namespace {

// Bottom-left anchored rect in the pixels of a constant-pixel canvas.
void PlacePixels(RectTransform* rt, const AdBannerLayout::Rect& r) {
    // With anchors and pivot all at the bottom-left corner, anchoredPosition is that corner of the
    // rect and sizeDelta is its plain size. The numbers are pixels only because the banner canvas
    // has a scale factor of 1.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {static_cast<float>(r.x), static_cast<float>(r.y)};
    rt->sizeDelta = {static_cast<float>(r.width), static_cast<float>(r.height)};
}

constexpr Color kCardBackground = Color::Hex(0x1E2430);  // the HUD's dark, opaque: the ad covers the game

}  // namespace

AdCards::~AdCards() { Clear(); }

// Both canvases hang under the root, so it is the one object destroyed here. The references are
// dropped with it, and a later Update that has something to show builds everything again.
void AdCards::Clear() {
    if (root_) Destroy(root_.get());
    root_.reset();
    banners_.clear();
    card_.reset();
    cardAd_.reset();
}

// Does nothing while the root exists. Otherwise it first forgets the strips and the card, which
// belonged to an earlier root, so that they are rebuilt under the new canvases.
void AdCards::EnsureRoot() {
    if (root_) return;
    banners_.clear();
    card_.reset();
    GameObject* root = GameObject::Create("AdNetworkOverlay");
    SurviveSceneLoads(root);
    root_ = root;
    Canvas* banners = UiFactory::CreateCanvas("AdBannerCanvas", kBannerSortingOrder);
    banners->scaleMode = CanvasScaleMode::ConstantPixelSize;  // banners are laid out in pixels
    banners->constantScaleFactor = 1.0f;
    banners->transform()->SetParent(root->transform());
    bannerCanvas_ = banners;
    Canvas* card = UiFactory::CreateCanvas("AdCardCanvas", kCardSortingOrder);
    card->transform()->SetParent(root->transform());
    cardCanvas_ = card;
}

void AdCards::Update(const std::shared_ptr<AdHub>& hub) {
    if (!hub) return;
    const bool anything = hub->presented() || !hub->VisibleBanners().empty();
    // Once the root exists the update has to go on even with nothing to show, because the same
    // pass is what hides the last banner or card.
    if (!anything && !root_) return;  // nothing ever shown: no widgets at all
    EnsureRoot();
    UpdateBanners(hub);
    UpdateCard(hub);
}

// Strip i shows visible[i]. With three strips and one visible banner, strip 0 is filled and strips
// 1 and 2 are switched off and kept for later banners.
void AdCards::UpdateBanners(const std::shared_ptr<AdHub>& hub) {
    const std::vector<std::shared_ptr<AdCore>> visible = hub->VisibleBanners();
    const int sw = Screen::width(), sh = Screen::height();
    while (banners_.size() < visible.size()) {
        const size_t index = banners_.size();
        BannerWidget w;
        Image* strip = UiFactory::Panel(bannerCanvas_->gameObject(), UiRect::Fill(), UiPalette::taxiYellow,
                                        "AdBanner" + std::to_string(index));
        strip->sprite = nullptr;  // square corners, as a banner view is
        Button* tap = strip->gameObject()->AddComponent<Button>();
        tap->targetGraphic = strip;
        // A tap opens the advertiser's page on a phone; here it raises the banner's opening and closed
        // events.
        w.ad = std::make_shared<std::weak_ptr<AdCore>>();
        // The listener is added once, but the strip may serve another ad later. It therefore
        // captures the shared cell, not the ad: rewriting the cell below redirects the tap. Both
        // pointers are weak, so a widget keeps neither the hub nor an ad alive.
        tap->onClick.AddListener([weakHub = std::weak_ptr<AdHub>(hub), target = w.ad] {
            const auto h = weakHub.lock();
            if (const auto ad = target->lock(); h && ad) h->TapBanner(ad);
        });
        w.object = strip->gameObject();
        w.title = UiFactory::Label(w.object.get(), "Test ad", UiRect::Fill(), 20, UiPalette::ink,
                                   TextAnchor::MiddleCenter, true, "Title");
        w.unit = UiFactory::Label(w.object.get(), "", UiRect::Fill(), 14, UiPalette::inkSoft,
                                  TextAnchor::MiddleCenter, false, "Unit");
        banners_.push_back(std::move(w));
    }
    for (size_t i = 0; i < banners_.size(); ++i) {
        BannerWidget& w = banners_[i];
        if (!w.object) continue;
        const bool on = i < visible.size();
        if (w.object->activeSelf() != on) w.object->SetActive(on);
        if (!on) {
            // Emptying the cell makes the listener's lock fail, so a tap that still arrives
            // reaches no ad.
            w.ad->reset();
            continue;
        }
        // Safe to index: `on` was true, so i is below visible.size().
        const std::shared_ptr<AdCore>& ad = visible[i];
        *w.ad = ad;
        const AdBannerLayout::Rect r = AdBannerLayout::Place(ad->position, ad->size, sw, sh);
        PlacePixels(w.object->GetComponent<RectTransform>(), r);
        // The name on top, the unit below, both scaled to the banner's height.
        const float h = static_cast<float>(std::max(r.height, 1));
        // A 300x250 banner is tall, as 250 is more than 150; a 320x50 one is not, as 50 is less
        // than 160.
        const bool tall = r.height > r.width / 2;  // the medium rectangle has room for two big lines
        // A glyph is about 0.6 of the font size wide: the unit's name keeps inside the banner's width.
        auto fit = [&](float byHeight, size_t chars) {
            // At 320x50 the title may be 18 by height and about 68 by width, so it gets 18. A unit
            // name of 50 characters may be 11 by height but 9.6 by width, so it gets 9. Counting
            // at least one character avoids dividing by zero for an empty name, and the minimum of
            // 8 overrides both limits.
            const float byWidth = r.width * 0.9f / (0.6f * static_cast<float>(std::max<size_t>(chars, 1)));
            return std::max(8, static_cast<int>(std::min(byHeight, byWidth)));
        };
        // 7 is the length of "Test ad"; change it together with that text.
        w.title->fontSize = fit(h * (tall ? 0.12f : 0.36f), 7);
        w.unit->fontSize = fit(h * (tall ? 0.06f : 0.22f), ad->unitId.size());
        auto* tr = w.title->gameObject()->GetComponent<RectTransform>();
        auto* ur = w.unit->gameObject()->GetComponent<RectTransform>();
        // Zero sizeDelta makes each label exactly as large as its anchor span. The title spans the
        // top 55 percent and the unit the bottom half, so the two boxes share a thin band in the
        // middle.
        tr->anchorMin = {0, 0.45f}, tr->anchorMax = {1, 1}, tr->sizeDelta = {0, 0},
        tr->anchoredPosition = {0, 0};
        ur->anchorMin = {0, 0}, ur->anchorMax = {1, 0.5f}, ur->sizeDelta = {0, 0},
        ur->anchoredPosition = {0, 0};
        w.title->SetText("Test ad");
        w.unit->SetText(ad->unitId);
    }
}

// Builds the widget tree with the changing texts left empty. The card outlives a single ad, so
// anything that depends on the ad belongs in UpdateCard.
void AdCards::BuildCard(const std::shared_ptr<AdHub>& hub) {
    GameObject* card = UiFactory::Node(cardCanvas_->gameObject(), "AdCard", UiRect::Fill())->gameObject();
    card_ = card;
    auto* back = card->AddComponent<Image>();  // covers the game and takes every tap
    back->color = kCardBackground;

    Image* panel = UiFactory::Panel(card, UiRect::Center({1240, 700}), UiPalette::panel, "AdPanel");
    Image* bar = UiFactory::Panel(panel->gameObject(), UiRect::At(UiAnchor::Top, {0, 0}, {1240, 120}),
                                  UiPalette::taxiYellow, "AdTitleBar");
    // Stretches the bar between the panel's top corners. A sizeDelta width of 0 then means the
    // panel's full width, and 120 stays the height.
    bar->rectTransform()->anchorMin = {0, 1};
    bar->rectTransform()->anchorMax = {1, 1};
    bar->rectTransform()->sizeDelta = {0, 120};
    cardTitle_ = UiFactory::Label(bar->gameObject(), "", UiRect::Fill(8), UiFontSizes::title, UiPalette::ink,
                                  TextAnchor::MiddleCenter, true, "AdTitle");
    UiFactory::Label(panel->gameObject(), "Test ad", UiRect::At(UiAnchor::Top, {0, -190}, {1100, 90}), 72,
                     UiPalette::ink, TextAnchor::MiddleCenter, true, "AdHeadline");
    cardUnit_ =
        UiFactory::Label(panel->gameObject(), "", UiRect::At(UiAnchor::Top, {0, -270}, {1100, 60}),
                         UiFontSizes::label, UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "AdUnit");
    cardCountdown_ =
        UiFactory::Label(panel->gameObject(), "", UiRect::At(UiAnchor::Top, {0, -345}, {1100, 70}),
                         UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, true, "AdCountdown");
    // The countdown as a bar that fills up.
    Image* track = UiFactory::Panel(panel->gameObject(), UiRect::At(UiAnchor::Top, {0, -410}, {900, 24}),
                                    UiPalette::secondary, "AdProgressTrack");
    track->sprite = nullptr;
    Image* fill = UiFactory::Panel(track->gameObject(), UiRect::Fill(), UiPalette::taxiYellow, "AdProgress");
    fill->sprite = nullptr;
    // The image covers the whole track and is cropped by its fill amount, so UpdateCard sets one
    // fraction and never resizes it.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    cardProgress_ = fill;
    cardReward_ = UiFactory::Label(panel->gameObject(), "", UiRect::At(UiAnchor::Top, {0, -465}, {1100, 60}),
                                   UiFontSizes::body, UiPalette::accentGreen, TextAnchor::MiddleCenter, true,
                                   "AdReward");
    Button* close =
        UiFactory::MakeButton(panel->gameObject(), kCloseButtonName, "Close",
                              UiRect::At(UiAnchor::Bottom, {0, 36}, {360, 104}), ButtonStyle::Primary);
    std::weak_ptr<AdHub> weakHub = hub;
    // CloseFullScreen only notes the request and the hub ends the ad in a later Frame, so the card
    // is not hidden from inside its own button's click.
    close->onClick.AddListener([weakHub] {
        if (const auto h = weakHub.lock()) h->CloseFullScreen();
    });
    closeButton_ = close;
    // The label is looked up among the button's children, which is why UpdateCard checks it before
    // use.
    closeLabel_ = close->gameObject()->GetComponentInChildren<Text>();
    // Parented to the card, not the panel, so it is placed from the bottom of the full-screen
    // backdrop.
    cardHint_ =
        UiFactory::Label(card, "", UiRect::At(UiAnchor::Bottom, {0, 60}, {1600, 50}), UiFontSizes::label,
                         UiPalette::white, TextAnchor::MiddleCenter, false, "AdHint");
}

// Derives every text from the hub's current presentation. With nothing presented it hides an
// existing card and does not build one.
void AdCards::UpdateCard(const std::shared_ptr<AdHub>& hub) {
    const std::optional<AdHub::Presented>& p = hub->presented();
    if (!p) {
        if (card_ && card_->activeSelf()) card_->SetActive(false);
        cardAd_.reset();
        return;
    }
    if (!card_) BuildCard(hub);
    if (!card_->activeSelf()) card_->SetActive(true);
    cardAd_ = p->ad;
    const bool rewarded = IsRewardedFormat(p->ad->format);
    cardTitle_->SetText(AdFormatName(p->ad->format));
    cardUnit_->SetText("Unit " + p->ad->unitId);
    // Clamped because elapsed keeps growing past the duration while a windowed ad waits to be
    // closed.
    const double left = std::max(0.0, p->duration - p->elapsed);
    // Rounded up: 4.2 seconds left reads as 5, and 0 appears only once the time has run out.
    const int secondsLeft = static_cast<int>(std::ceil(left));
    // 1.5 of 5 seconds fills 0.3 of the bar. A duration of zero counts as finished, which also
    // avoids the division.
    const float progress =
        p->duration > 0 ? static_cast<float>(std::min(1.0, p->elapsed / p->duration)) : 1.0f;
    cardProgress_->SetFillAmount(progress);
    // std::to_string prints a double with six decimals, so 2.5 becomes "2.500000". Whole amounts
    // go through an integer instead, and 50.0 reads "50".
    std::string amount = std::to_string(p->reward.amount);
    if (p->reward.amount == std::floor(p->reward.amount))
        amount = std::to_string(static_cast<long long>(p->reward.amount));
    const std::string rewardText = p->reward.type + " \xC3\x97" + amount;  // "coins ×50"
    // A rewarded format can still come from a unit set to give no reward; that case has its own
    // branch below. The texts here follow rewardEarned, which the hub sets in Frame, not the
    // clock.
    if (rewarded && p->rewards) {
        cardCountdown_->SetText(p->rewardEarned ? "Watched to the end"
                                                : "Reward in " + std::to_string(secondsLeft) + " s");
        cardReward_->SetText(p->rewardEarned ? "Reward earned: " + rewardText
                                             : "Watch to the end to earn " + rewardText);
        cardReward_->color = p->rewardEarned ? UiPalette::accentGreen : UiPalette::inkSoft;
    } else if (rewarded) {
        cardCountdown_->SetText(left > 0 ? "Ends in " + std::to_string(secondsLeft) + " s" : "Ended");
        cardReward_->SetText("This ad gives no reward");
        cardReward_->color = UiPalette::inkSoft;
    } else {
        // In a window the timer does not close the ad, so there is no countdown to show; headless,
        // the hub closes it when the duration ends.
        cardCountdown_->SetText(hub->window() ? "" : "Closes in " + std::to_string(secondsLeft) + " s");
        cardReward_->SetText("");
    }
    // The button does the same under either name. It says "Skip" while closing would still forfeit
    // the reward, since the hub grants it only to an ad that is still presented.
    if (closeLabel_) closeLabel_->SetText(rewarded && p->rewards && !p->rewardEarned ? "Skip" : "Close");
    cardHint_->SetText(hub->window() ? "Close: tap the button, or Esc, Return or the controller's A"
                                     : "Headless: the ad closes by itself");
}

}  // namespace engine
