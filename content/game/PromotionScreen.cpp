/*
 * Creates a handler object and a separate canvas under the same root, then joins them through
 * public fields. The dialog's icon and buttons go to the handler; the handler and the canvas
 * object go to the manager. The canvas is built while active and switched off before the manager
 * gets it. Both objects belong to the root's tree, while the manager's fields only refer to them.
 */
#include "content/game/PromotionScreen.h"

#include "content/game/UiKit.h"
#include "game/ads/AdsMediatorManagerWex.h"
#include "game/promo/SelfCrossPromotionHandler.h"

namespace content {

namespace {
constexpr int kPromotionSortingOrder = 900;  // over the menus and the HUD, under the loading cover
}

void BuildPromotionScreen(engine::GameObject& root, AdsMediatorManagerWex& manager) {
    using engine::ButtonStyle;
    using engine::TextAnchor;
    using engine::UiFactory;
    using engine::UiPalette;
    using engine::UiRect;
    auto* handler =
        engine::GameObject::Create("SelfCrossPromotion", &root)->AddComponent<SelfCrossPromotionHandler>();

    engine::GameObject* screen = engine::GameObject::Create("CrossPromotion", &root);
    screen->AddComponent<engine::RectTransform>();
    screen->AddComponent<engine::Canvas>()->sortingOrder = kPromotionSortingOrder;
    engine::Image* panel = UiFactory::Dialog(screen, "CrossPromotionDialog", "More games", {900, 760});
    // The picture's box is square; preserving the aspect keeps artwork of another shape from being
    // stretched to fill it.
    engine::Image* icon = UiFactory::Panel(panel->gameObject(), UiRect::Center({360, 360}, {0, 40}),
                                           engine::Color::white(), "CrossPromoIcon");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    engine::Button* play = UiFactory::MakeButton(panel->gameObject(), "CrossPromoPlayButton", "PLAY",
                                                 UiRect::At(engine::UiAnchor::Bottom, {0, 40}, {420, 110}),
                                                 ButtonStyle::Primary);
    engine::Button* close = CloseButton(panel, "CrossPromoCloseButton");
    UiFactory::Label(panel->gameObject(), "Free on the store",
                     UiRect::At(engine::UiAnchor::Bottom, {0, 160}, {700, 50}), engine::UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleCenter, false, "Note");

    handler->PromoImage = icon;
    handler->PlayBtn = play;
    // The handler takes the play button as a component but the close button as a whole object.
    handler->closeBtn = close->gameObject();
    screen->SetActive(false);
    manager.promotionHandler = handler;
    manager.PromotionObject = screen;
}

}  // namespace content
