#pragma once
// A promotion panel for a menu page: an icon tile with a close cross and a
// play button, driven by a cross-promotion handler of class H (NativeAdsHandler
// ...). Its objects are named after the handler's panel family, e.g.
// "NativeAdsPanel", "NativeAdsPlayButton", "NativeAdsCloseButton".
#include <string>

#include "content/game/UiKit.h"
#include "game/promo/CrossPromoPanelHandler.h"

namespace content {

// Lays out the tile under `page` and wires `handler` to it; the close cross hides the tile.
void BuildPromoPanel(engine::GameObject* page, CrossPromoPanelHandler& handler, const std::string& family,
                     const engine::UiRect& rect);

template <class H>
H* AddPromoPanel(engine::GameObject* page, const std::string& family, const std::string& menuName,
                 const engine::UiRect& rect) {
    // The handler sits beside the page, not in it: hiding the page must not end a download.
    engine::GameObject* parent =
        page->transform()->parent() ? page->transform()->parent()->gameObject() : page;
    engine::GameObject* holder = engine::GameObject::Create(family + "Handler", parent);
    H* handler = holder->AddComponent<H>();
    handler->MenuName = menuName;
    BuildPromoPanel(page, *handler, family, rect);
    return handler;
}

// The panel's size on the menu pages.
inline constexpr engine::Vector2 kPromoPanelSize{200, 270};

}  // namespace content
