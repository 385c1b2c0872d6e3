/*
 * Builds a promotion tile in its waiting state, with placeholder text showing and the icon and
 * close cross held back, then hands the icon, play button and cross to the handler that drives
 * them.
 */
#include "content/game/PromoPanel.h"

namespace content {

void BuildPromoPanel(engine::GameObject* page, CrossPromoPanelHandler& handler, const std::string& family,
                     const engine::UiRect& rect) {
    using engine::ButtonStyle;
    using engine::TextAnchor;
    using engine::UiAnchor;
    using engine::UiFactory;
    using engine::UiPalette;
    using engine::UiRect;
    engine::Image* tile = UiFactory::Panel(page, rect, engine::Color::Hex(0xFFFFFF, 0.95f), family + "Panel");
    engine::GameObject* t = tile->gameObject();
    // Until an icon arrives the tile says what it is for.
    UiFactory::Label(t, "More\ngames", UiRect::At(UiAnchor::Top, {0, -20}, {160, 160}),
                     engine::UiFontSizes::label, UiPalette::inkSoft, TextAnchor::MiddleCenter, true,
                     "Placeholder");
    engine::Image* icon = UiFactory::Panel(t, UiRect::At(UiAnchor::Top, {0, -16}, {168, 168}),
                                           engine::Color::white(), family + "Icon");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    // Without a picture this would be a plain white square over the placeholder, so it stays off
    // until there is an icon to show.
    icon->SetEnabled(false);
    engine::Button* play =
        UiFactory::MakeButton(t, family + "PlayButton", "PLAY",
                              UiRect::At(UiAnchor::Bottom, {0, 14}, {172, 64}), ButtonStyle::Primary);
    engine::Button* close = UiFactory::IconButton(t, family + "CloseButton", "Close",
                                                  UiRect::At(UiAnchor::TopRight, {24, 24}, {56, 56}));
    // Hidden at first; the handler receives the object, not the button, so it can show it.
    close->gameObject()->SetActive(false);
    engine::Ref<engine::GameObject> tileRef(t);
    // Hides the whole tile, and does nothing if the tile no longer exists.
    OnClick(close, [tileRef] { engine::SetActiveIfAlive(tileRef, false); });

    handler.PromoImage = icon;
    handler.PlayBtn = play;
    handler.closeButton = close->gameObject();
}

}  // namespace content
