/*
 * Builds a full-screen loading card on its own canvas and hangs one on the scene loader's
 * presentation object. The builder does not hide what it returns, so a caller that wants the cover
 * to wait must deactivate it.
 */
#include "content/game/LoadingCover.h"

#include "content/game/UiKit.h"
#include "engine/sdk/SceneLoader.h"

namespace content {

namespace {
constexpr int kCoverSortingOrder = 1000;  // above the menus and the HUD
}

engine::GameObject* BuildLoadingCover(const std::string& name, const std::string& text,
                                      engine::GameObject* parent) {
    using engine::TextAnchor;
    using engine::UiFactory;
    using engine::UiPalette;
    using engine::UiRect;
    // Made in the parent's own scene, so a cover under a persistent object persists with it.
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kCoverSortingOrder;
    // Unlike the HUD panels, this one does not switch raycastTarget off, because the cover has to
    // keep taps from what lies below.
    engine::Image* cover = UiFactory::Panel(root, UiRect::Fill(), engine::Color::Hex(0x1E2A50), "Cover");
    cover->sprite = nullptr;  // flat, edge to edge
    UiFactory::Label(cover->gameObject(), "CITY CAB", UiRect::Center({1200, 160}, {0, 80}), 96,
                     UiPalette::taxiYellow, TextAnchor::MiddleCenter, true, "Title");
    UiFactory::Label(cover->gameObject(), text, UiRect::Center({1100, 80}, {0, -60}),
                     engine::UiFontSizes::body, UiPalette::white, TextAnchor::MiddleCenter, false, "Text");
    return root;
}

void DecorateSceneLoader() {
    engine::GameObject* presentation = engine::SceneLoader::Presentation();
    // The child count serves as the "already done" mark, so a repeated call adds no second cover;
    // any other child there would also stop it.
    if (!presentation || presentation->transform()->childCount() > 0) return;
    BuildLoadingCover("SceneLoaderCover", "Loading...", presentation);
}

}  // namespace content
