#include "content/game/MenuPages.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace content {

// Built out by the page's owner; until then an empty hidden page.
engine::GameObject* BuildGaragePage(engine::GameObject* canvas, const MenuPageHooks&) {
    auto* page = engine::GameObject::Create("GaragePage");
    page->transform()->SetParent(canvas->transform(), false);
    page->SetActive(false);
    return page;
}

}  // namespace content
