#include "content/game/MenuPages.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace content {

// Built out by the page's owner; until then an empty hidden page.
engine::GameObject* BuildAchievementsPage(engine::GameObject* canvas, const MenuPageHooks&) {
    auto* page = engine::GameObject::Create("AchievementsPage");
    page->transform()->SetParent(canvas->transform(), false);
    page->SetActive(false);
    return page;
}

// Built out by the page's owner; until then an empty hidden page.
engine::GameObject* BuildDailyRewardsPage(engine::GameObject* canvas, const MenuPageHooks&) {
    auto* page = engine::GameObject::Create("DailyRewardsPage");
    page->transform()->SetParent(canvas->transform(), false);
    page->SetActive(false);
    return page;
}

}  // namespace content
