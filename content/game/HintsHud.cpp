/*
 * Puts a hint card at the top of the HUD and a subtitle strip at the bottom. Both are built the
 * same way: an outer node carries the component, and the visible card or strip is a child whose
 * object and label are handed to it. The component's own object thus stays separate from the
 * graphics it is given.
 */
#include "content/game/HintsHud.h"

#include "content/game/UiKit.h"
#include "engine/ui/UiScaleIn.h"
#include "game/ads/BannerClearance.h"
#include "game/taxi/RideHints.h"
#include "game/taxi/VoiceSubtitles.h"

namespace content {

using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;

void BuildHintsAndSubtitles(engine::GameObject* hud) {
    // A white card with a yellow edge, like the panels: it scales in as it shows.
    engine::GameObject* hints =
        UiFactory::Node(hud, "RideHints", UiRect::At(UiAnchor::Top, {0, -150}, {980, 100}))->gameObject();
    engine::Image* card = UiFactory::Panel(hints, UiRect::Fill(), UiPalette::panel, "HintCard");
    card->raycastTarget = false;
    // The scale-in sits on the card, not on the outer node that carries RideHints.
    card->gameObject()->AddComponent<engine::UiScaleIn>();
    engine::Image* edge = UiFactory::Panel(card->gameObject(), UiRect::At(UiAnchor::Left, {0, 0}, {24, 100}),
                                           UiPalette::taxiYellow, "HintEdge");
    edge->raycastTarget = false;
    engine::Image* icon =
        UiFactory::Icon(card->gameObject(), "ArrowUp", UiRect::At(UiAnchor::Left, {50, 0}, {64, 64}),
                        UiPalette::ink, "HintIcon");
    icon->raycastTarget = false;
    auto* rideHints = hints->AddComponent<RideHints>();
    rideHints->card = card->gameObject();
    // The text starts clear of the icon, which covers 50 to 114 from the left; 140 plus 820 ends
    // at 960, inside the 980-wide card.
    rideHints->label =
        UiFactory::Label(card->gameObject(), "", UiRect::At(UiAnchor::Left, {140, 0}, {820, 100}),
                         UiFontSizes::body, UiPalette::ink, TextAnchor::MiddleLeft, true, "HintText");

    // Subtitles: white words on a dark strip, as films have them.
    engine::GameObject* subtitles =
        UiFactory::Node(hud, "Subtitles", UiRect::At(UiAnchor::Bottom, {0, 262}, {1100, 76}))->gameObject();
    subtitles->AddComponent<BannerClearance>()->onlyWhereCovered = false;  // stays above the risen gauges
    engine::Image* strip = UiFactory::Panel(subtitles, UiRect::Fill(), UiPalette::hudBadge, "SubtitleStrip");
    strip->raycastTarget = false;
    auto* voice = subtitles->AddComponent<VoiceSubtitles>();
    voice->strip = strip->gameObject();
    // An inset of 8 on each side leaves 1084 by 60 of the 1100 by 76 strip for the words.
    voice->label = UiFactory::Label(strip->gameObject(), "", UiRect::Fill(8), UiFontSizes::body,
                                    UiPalette::white, TextAnchor::MiddleCenter, false, "SubtitleText");
}

}  // namespace content
