#include <array>
#include <string>

#include "content/game/GamePlayHudParts.h"
#include "content/game/MenuPages.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectMask.h"
#include "game/menu/BalanceText.h"
#include "game/menu/StoreHandler.h"
#include "game/menu/StoreScript.h"
#include "game/menu/WatchVideoStore.h"

// The two store pages of the menu: the coin store (a sliding row of video
// offers and two single-video coin buttons) and the video store (six tiers).
// Each page is a window over the menu with the look of the ride's dialogs, a
// coin badge that follows the balance, and a close button back to the main page.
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
using engine::Vector2;
using gameplay_hud::NoHit;

constexpr Vector2 kWindow{1840, 960};  // both pages' window, in reference units

// The offers of the coin store: videos needed and coins paid, in order.
struct Offer {
    int videos;
    int coins;
};
constexpr std::array<Offer, 8> kOffers{
    {{1, 100}, {3, 500}, {5, 1000}, {8, 2000}, {10, 3000}, {15, 5000}, {20, 7500}, {30, 12000}}};

// The row of offers: cards of kCard with kGap between them and at both ends.
// The visible part is as wide as the row less the travel of a slide to the
// right, so that slide ends with the last card whole at the right edge.
constexpr Vector2 kCard{330, 500};
constexpr float kGap = 30;
constexpr float kRowLength = kOffers.size() * (kCard.x + kGap) + kGap;
constexpr float kSlide = StoreHandler::kRightStop;
constexpr Vector2 kRowView{kRowLength - kSlide, 510};

std::string Videos(int n) { return std::to_string(n) + (n == 1 ? " video" : " videos"); }

// A hidden full-screen page with a titled window; returns the window's panel.
engine::Image* PageWindow(GameObject* canvas, const std::string& pageName, const std::string& title,
                          const std::string& closeName, const MenuPageHooks& hooks, GameObject** page) {
    *page = GameObject::Create(pageName);
    (*page)->transform()->SetParent(canvas->transform(), false);
    // Hidden before anything is added: the page's components wake when it first shows.
    (*page)->SetActive(false);
    UiRect::Fill().ApplyTo(*(*page)->AddComponent<engine::RectTransform>());
    engine::Image* panel = UiFactory::Dialog(*page, pageName + "Window", title, kWindow);
    auto back = hooks.backToMain;
    OnClick(CloseButton(panel, closeName), [back] {
        if (back) back();
    });
    return panel;
}

// The coin badge at the top left of a window, following the stored balance
// (a change pops it with "+50" beside it); returns its label.
engine::Text* CoinBadge(engine::Image* panel, const std::string& name) {
    engine::Text* value = nullptr;
    gameplay_hud::BalanceBadge(panel->gameObject(), name, "Coin",
                               UiRect::At(UiAnchor::TopLeft, {60, -150}, {300, 84}),
                               BalanceText::Balance::Coins, &value);
    return value;
}

void Subtitle(engine::Image* panel, const std::string& text) {
    UiFactory::Label(panel->gameObject(), text, UiRect::At(UiAnchor::TopRight, {-60, -150}, {1100, 84}),
                     UiFontSizes::body, UiPalette::inkSoft, TextAnchor::MiddleRight, false, "Subtitle");
}

// A coin with the amount under it and a caption, from `top` down in its card.
engine::Text* CoinAmount(GameObject* card, float top, int coins) {
    NoHit(UiFactory::Icon(card, "Coin", UiRect::At(UiAnchor::Top, {0, top}, {110, 110}), Color::white(),
                          "CoinIcon"));
    engine::Text* amount =
        UiFactory::Label(card, std::to_string(coins), UiRect::At(UiAnchor::Top, {0, top - 120}, {300, 70}),
                         56, UiPalette::ink, TextAnchor::MiddleCenter, true, "Reward");
    UiFactory::Label(card, "coins", UiRect::At(UiAnchor::Top, {0, top - 188}, {300, 40}), UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "RewardCaption");
    return amount;
}

GameObject* Card(GameObject* parent, const std::string& name, const UiRect& rect, int videos) {
    GameObject* card = NoHit(UiFactory::Panel(parent, rect, UiPalette::secondary, name))->gameObject();
    UiFactory::Label(card, Videos(videos), UiRect::At(UiAnchor::Top, {0, -22}, {rect.size.x - 20, 56}),
                     UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleCenter, true, "Videos");
    return card;
}

// The progress of a card ("2/5") with a video mark before it, centred at `y` from the top.
engine::Text* Progress(GameObject* card, float y, int fontSize) {
    NoHit(UiFactory::Icon(card, "Video", UiRect::At(UiAnchor::Top, {-70, y}, {44, 44}), UiPalette::inkSoft,
                          "ProgressIcon"));
    return UiFactory::Label(card, "0/1", UiRect::At(UiAnchor::Top, {30, y + 8}, {150, 60}), fontSize,
                            UiPalette::ink, TextAnchor::MiddleLeft, true, "Progress");
}

}  // namespace

engine::GameObject* BuildStorePage(engine::GameObject* canvas, const MenuPageHooks& hooks) {
    GameObject* page = nullptr;
    engine::Image* panel =
        PageWindow(canvas, "StorePage", "Coin Store", "CoinStoreCloseButton", hooks, &page);
    GameObject* p = panel->gameObject();
    engine::Text* balance = CoinBadge(panel, "StoreCoins");
    Subtitle(panel, "Watch videos to earn coins. Every video counts.");

    auto* store = page->AddComponent<StoreScript>();
    store->money = balance;
    store->cashtext = balance;
    store->refreshHeader = hooks.refreshHeader;

    // The row of offers slides inside a clipped view between the two arrows.
    GameObject* view =
        UiFactory::Node(p, "OfferView", UiRect::At(UiAnchor::Top, {0, -250}, kRowView))->gameObject();
    view->AddComponent<engine::RectMask>();
    engine::RectTransform* row =
        UiFactory::Node(view, "OfferRow", UiRect::At(UiAnchor::Left, {0, 0}, {kRowLength, kRowView.y}));
    engine::Ref<StoreScript> s(store);
    for (size_t i = 0; i < kOffers.size(); ++i) {
        const Offer offer = kOffers[i];
        const int no = static_cast<int>(i);
        GameObject* card =
            Card(row->gameObject(), "Offer" + std::to_string(i),
                 UiRect::At(UiAnchor::Left, {kGap + i * (kCard.x + kGap), 0}, kCard), offer.videos);
        store->numberOfvideo.push_back(offer.videos);
        store->reward.push_back(offer.coins);
        store->rewardText.push_back(CoinAmount(card, -78, offer.coins));
        store->progressText.push_back(Progress(card, -316, UiFontSizes::body));
        OnClick(IconLabelButton(card, "ShowRewardedAd" + std::to_string(i) + "Button", "Video", "Watch",
                                UiRect::At(UiAnchor::Bottom, {0, 22}, {300, 100}), ButtonStyle::Success)
                    .button,
                [s, no] {
                    if (s) s->ShowRewardedAd(no);
                });
    }

    auto* slide = page->AddComponent<StoreHandler>();
    slide->storePannel = row;
    slide->left = UiFactory::IconButton(p, "MoveLeftButton", "ArrowLeft",
                                        UiRect::At(UiAnchor::Left, {30, -25}, {100, 100}));
    slide->right = UiFactory::IconButton(p, "MoveRightButton", "ArrowRight",
                                         UiRect::At(UiAnchor::Right, {-30, -25}, {100, 100}));
    slide->left->interactable = false;  // the row starts at its first offer

    // Single videos with a fixed payout, and the way to the video store.
    UiFactory::Label(p, "One video:", UiRect::At(UiAnchor::BottomLeft, {60, 40}, {280, 110}),
                     UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleLeft, true, "QuickCaption");
    struct Quick {
        int code;  // rewarded-video purpose code the button carries
        const char* name;
        const char* label;
        float x;
    };
    for (Quick q : {Quick{1, "VideoCode1Button", "+1000", 340}, Quick{7, "VideoCode7Button", "+500", 730}}) {
        CodedVideoButton(IconLabelButton(p, q.name, "Video", q.label,
                                         UiRect::At(UiAnchor::BottomLeft, {q.x, 40}, {360, 110}))
                             .button,
                         q.code, true);
    }
    auto videoStore = hooks.openVideoStore;
    OnClick(UiFactory::MakeButton(p, "OpenVideoStoreButton", "More video offers",
                                  UiRect::At(UiAnchor::BottomRight, {-60, 40}, {480, 110}),
                                  ButtonStyle::Secondary),
            [videoStore] {
                if (videoStore) videoStore();
            });
    return page;
}

engine::GameObject* BuildVideoStorePage(engine::GameObject* canvas, const MenuPageHooks& hooks) {
    GameObject* page = nullptr;
    engine::Image* panel =
        PageWindow(canvas, "VideoStorePage", "Video Store", "VideoStoreCloseButton", hooks, &page);
    GameObject* p = panel->gameObject();
    CoinBadge(panel, "VideoStoreCoins");
    Subtitle(panel, "Pick a tier and watch its videos. Progress is kept.");

    auto* store = page->AddComponent<WatchVideoStore>();
    store->refreshHeader = hooks.refreshHeader;
    engine::Ref<engine::Text>* labels[] = {&store->watchVideo1, &store->watchVideo2, &store->watchVideo3,
                                           &store->watchVideo4, &store->watchVideo5, &store->watchVideo10};
    constexpr Vector2 card{270, 630};
    constexpr float pitch = 292;
    const float first = -static_cast<float>(WatchVideoStore::kTiers.size() - 1) * pitch / 2;
    engine::Ref<WatchVideoStore> s(store);
    for (size_t i = 0; i < WatchVideoStore::kTiers.size(); ++i) {
        const WatchVideoStore::Tier tier = WatchVideoStore::kTiers[i];
        const std::string t = std::to_string(tier.videos);
        GameObject* c =
            Card(p, "Tier" + t, UiRect::At(UiAnchor::Top, {first + i * pitch, -250}, card), tier.videos);
        CoinAmount(c, -86, tier.coins);
        *labels[i] = Progress(c, -350, 48);
        UiFactory::Label(c, "watched", UiRect::At(UiAnchor::Top, {0, -412}, {250, 40}), UiFontSizes::label,
                         UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "ProgressCaption");
        const int videos = tier.videos;
        OnClick(IconLabelButton(c, "WatchVideoAd" + t + "Button", "Video", "Watch",
                                UiRect::At(UiAnchor::Bottom, {0, 24}, {240, 100}), ButtonStyle::Success)
                    .button,
                [s, videos] {
                    if (!s) return;
                    s->WatchVideoAd(videos);
                    s->ShowRewardedAd();
                });
    }
    return page;
}

}  // namespace content
