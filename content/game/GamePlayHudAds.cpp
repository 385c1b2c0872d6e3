#include "content/game/GamePlayHudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/Adscaller_Vey.h"
#include "game/ads/FreeModeAdLoading.h"
#include "game/ads/RectBannerManager.h"
#include "game/taxi/GamePlayScript.h"

// The ride's ad placements: the free-mode countdown before an interstitial,
// an interstitial when a ride fails, and the rectangle banner on the complete
// screen.
namespace content::gameplay_hud {

// Top centre, under the timer and the notices, clear of the thumbs: a HUD
// card that counts down before the free-mode interstitial. It takes no taps,
// so driving goes on under it.
void BuildFreeModeAdCountdown(GameObject* hud) {
    GameObject* root = Layer(hud, "FreeModeAd");
    auto* timer = root->AddComponent<FreeModeAdLoading>();

    engine::Image* card = NoHit(UiFactory::Panel(root, UiRect::At(UiAnchor::Top, {0, -290}, {560, 110}),
                                                 UiPalette::hudBadge, "AdCountdownPanel"));
    NoHit(UiFactory::Icon(card->gameObject(), "Video", UiRect::At(UiAnchor::Left, {20, 0}, {70, 70}),
                          UiPalette::taxiYellow, "AdIcon"));
    timer->Loadtext =
        UiFactory::Label(card->gameObject(), "", UiRect::At(UiAnchor::Left, {110, 0}, {430, 90}), 44,
                         UiPalette::white, TextAnchor::MiddleLeft, true, "AdCountdownText");
    card->gameObject()->SetActive(false);
    timer->Panel = card->gameObject();

    // Shown for two seconds after the count: its enabling asks for the interstitial.
    GameObject* ad = UiFactory::Node(root, "FreeModeAdObject", UiRect::Fill())->gameObject();
    ad->SetActive(false);
    ad->AddComponent<Adscaller_Vey>();
    timer->AdObject = ad;
}

void PlaceRideAds(GamePlayScript& game) {
    // A failed ride: the interstitial comes with the failed screen.
    if (GameObject* failed = game.levelfailScreen.get()) failed->AddComponent<Adscaller_Vey>();
    // The ride's result: the rectangle banner in place of the drive's banner.
    // The rectangle (300x250 units) takes the bottom-left of the screen and
    // answers taps, so the screen's window moves to the right edge, clear of
    // it on landscape phones, and down, clear of the pause button. The pause
    // screen keeps the drive's banner: its buttons fill the middle of the
    // screen, where the rectangle would cover them.
    if (GameObject* complete = game.levelcompleteScreen.get()) {
        if (engine::Transform* window = complete->transform()->Find("Window"))
            if (auto* rt = window->gameObject()->GetComponent<engine::RectTransform>()) {
                rt->SetAnchors({1, 0.5f}, {1, 0.5f});
                rt->pivot = {1, 0.5f};
                rt->anchoredPosition = {-40, -40};
            }
        complete->AddComponent<RectBannerManager>();
    }
}

}  // namespace content::gameplay_hud
