// The level list pages of the menu: the stunt and parking lists, and the
// career list of the taxi level mode. Each page carries a
// LevelSelectionScript that rebuilds its lists whenever the page shows.
#include <algorithm>
#include <functional>
#include <string>

#include "content/game/LoadingCover.h"
#include "content/game/MenuPages.h"
#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/LevelCounts.h"
#include "game/menu/LevelSelectionScript.h"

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

constexpr Vector2 kWindow{1640, 880};  // the page's dialog
constexpr float kViewWidth = 1480;     // the visible part of a list
constexpr float kTileGap = 34;

engine::Image* NoHit(engine::Image* img) {
    img->raycastTarget = false;
    return img;
}

// A full-screen page under the menu canvas with one dialog window; returns the window's panel.
engine::Image* PageWindow(GameObject* canvas, const std::string& name, const std::string& title,
                          GameObject** pageOut) {
    GameObject* page = UiFactory::Node(canvas, name, UiRect::Fill())->gameObject();
    *pageOut = page;
    return UiFactory::Dialog(page, name + "Window", title, kWindow);
}

// The tile's face: "Level" over its number.
void TileFace(GameObject* tile, int level, float height) {
    GameObject* face = UiFactory::Node(tile, "Face", UiRect::Fill())->gameObject();
    UiFactory::Label(face, "Level", UiRect::At(UiAnchor::Top, {0, -18}, {200, 40}), UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleCenter, true, "Caption");
    UiFactory::Label(face, std::to_string(level), UiRect::At(UiAnchor::Top, {0, -58}, {200, height * 0.42f}),
                     96, UiPalette::ink, TextAnchor::MiddleCenter, true, "Number");
}

// A frosted cover with a padlock in the corner over a locked tile (its number
// still reads through); never takes taps.
GameObject* LockCover(GameObject* tile, const std::string& name) {
    engine::Image* cover = NoHit(UiFactory::Panel(tile, UiRect::Fill(), Color::Hex(0x9AA1AD, 0.55f), name));
    engine::Image* disc =
        NoHit(UiFactory::Icon(cover->gameObject(), "Circle", UiRect::At(UiAnchor::TopRight, {8, 8}, {76, 76}),
                              UiPalette::ink, "LockBack"));
    NoHit(UiFactory::Icon(disc->gameObject(), "Lock", UiRect::Fill(14), UiPalette::white, "LockIcon"));
    return cover->gameObject();
}

// The highlight of the selected level: a yellow frame just outside the tile.
GameObject* GlowFrame(GameObject* parent) {
    GameObject* glow = UiFactory::Node(parent, "Glow", UiRect::Fill(-10))->gameObject();
    const Color c = UiPalette::taxiYellow;
    struct Bar {
        Vector2 anchorMin, anchorMax, size;
    };
    const Bar bars[] = {{{0, 1}, {1, 1}, {0, 10}},
                        {{0, 0}, {1, 0}, {0, 10}},
                        {{0, 0}, {0, 1}, {10, 0}},
                        {{1, 0}, {1, 1}, {10, 0}}};
    for (const Bar& b : bars) {
        engine::Image* bar = NoHit(UiFactory::Panel(glow, UiRect::Fill(), c, "Edge"));
        bar->sprite = nullptr;
        engine::RectTransform* rt = bar->rectTransform();
        rt->anchorMin = b.anchorMin;
        rt->anchorMax = b.anchorMax;
        rt->pivot = {b.anchorMin.x == b.anchorMax.x ? b.anchorMin.x : 0.5f,
                     b.anchorMin.y == b.anchorMax.y ? b.anchorMin.y : 0.5f};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = b.size;
    }
    return glow;
}

// A horizontal list of `count` tiles of `tile` size, with arrows either side
// that move it on by a page (dragging scrolls it too); returns the scroll view.
engine::ScrollRect* TileList(GameObject* parent, const std::string& name, int count, Vector2 tile, float y) {
    const float step = tile.x + kTileGap;
    const float width = count * step + kTileGap;
    // A list shorter than the view is the view, centred.
    const float viewWidth = std::min(kViewWidth, width);
    engine::ScrollRect* view =
        UiFactory::ScrollView(parent, name, UiRect::Center({viewWidth, tile.y + 60}, {0, y}), {width, 0});
    const float travel = width - kViewWidth;
    if (travel <= 0) return view;
    const float page = (kViewWidth - step) / travel;
    engine::Ref<engine::ScrollRect> ref(view);
    for (int side : {-1, 1}) {
        engine::Button* arrow = UiFactory::IconButton(
            parent, name + (side < 0 ? "LeftButton" : "RightButton"), side < 0 ? "ArrowLeft" : "ArrowRight",
            UiRect::Center({76, 76}, {side * (kViewWidth / 2 + 40), y}));
        OnClick(arrow, [ref, side, page] {
            if (ref)
                ref->SetHorizontalNormalizedPosition(
                    engine::Mathf::Clamp01(ref->horizontalNormalizedPosition() + side * page));
        });
    }
    return view;
}

// Where tile i (from 0) of a list sits on its content.
UiRect TileRect(int i, Vector2 tile) {
    return UiRect::At(UiAnchor::Left, {kTileGap + i * (tile.x + kTileGap), 0}, tile);
}

// The normalised scroll that moves the list on by one tile.
float ScrollStep(int count, Vector2 tile) {
    const float step = tile.x + kTileGap;
    const float travel = count * step + kTileGap - kViewWidth;
    return travel > 0 ? step / travel : 0.0f;
}

// One stunt or parking level: the button named by its number, child 0 its
// face, child 1 its unlock badge, child 2 its play-once badge, child 3 its
// lock. Locked until the list opens it.
struct LevelTile {
    GameObject* button;
    GameObject* lock;
};
LevelTile MakeLevelTile(GameObject* content, const std::string& family, int level, Vector2 size,
                        engine::Ref<LevelSelectionScript> script) {
    engine::Button* b = UiFactory::MakeButton(content, std::to_string(level), "", TileRect(level - 1, size),
                                              ButtonStyle::Secondary);
    b->SetEnabled(false);
    OnClick(b, [script, level] {
        if (script) script->SelectLevel(level);
    });
    GameObject* tile = b->gameObject();
    TileFace(tile, level, size.y);

    const UiRect badgeRect = UiRect::At(UiAnchor::Bottom, {0, 16}, {size.x - 24, 72});
    IconLabelButtonParts unlock = IconLabelButton(tile, "Unlock" + family + std::to_string(level) + "Button",
                                                  "Video", "Unlock", badgeRect, ButtonStyle::Success);
    OnClick(unlock.button, [script] {
        if (script) script->WatchVideoToUnlock();
    });
    unlock.button->gameObject()->SetActive(false);  // only the first locked level offers it
    IconLabelButtonParts play = IconLabelButton(tile, "Play" + family + std::to_string(level) + "Button",
                                                "Video", "Try", badgeRect, ButtonStyle::Primary);
    OnClick(play.button, [script] {
        if (script) script->watchVideoToPlay();
    });
    // The badges sit over the lock cover.
    unlock.button->GetComponent<engine::RectTransform>()->drawLayer = 1;
    play.button->GetComponent<engine::RectTransform>()->drawLayer = 1;
    return {tile, LockCover(tile, "Lock")};
}

// The stunt or parking list: a subtitle and the tiles.
GameObject* BuildFamilyList(GameObject* panel, LevelSelectionScript& s, engine::Ref<LevelSelectionScript> ref,
                            int mode) {
    const bool stunt = mode == 0;
    const int count = stunt ? LevelCounts::kStunt : LevelCounts::kParking;
    const Vector2 tile{250, 330};
    GameObject* list =
        UiFactory::Node(panel, stunt ? "StuntList" : "ParkingList", UiRect::Fill())->gameObject();
    engine::Text* progress =
        UiFactory::Label(list, "", UiRect::At(UiAnchor::Top, {0, -150}, {1400, 60}), UiFontSizes::body,
                         UiPalette::ink, TextAnchor::MiddleCenter, true, "Progress");
    (stunt ? s.stuntOpenText : s.parkingOpenText) = progress;
    UiFactory::Label(
        list,
        stunt ? "Ramps, jumps and a clock. Finish a level to open the next, or watch a video to "
                "unlock or try one."
              : "Tight spots and a passenger. Finish a level to open the next, or watch a video to "
                "unlock or try one.",
        UiRect::At(UiAnchor::Top, {0, -210}, {1560, 50}), UiFontSizes::label, UiPalette::inkSoft,
        TextAnchor::MiddleCenter, false, "Hint");
    engine::ScrollRect* view =
        TileList(list, stunt ? "StuntLevelsView" : "ParkingLevelsView", count, tile, -40);
    GameObject* content = view->content->gameObject();
    for (int level = 1; level <= count; ++level) {
        LevelTile t = MakeLevelTile(content, stunt ? "Stunt" : "Parking", level, tile, ref);
        (stunt ? s.buttons : s.ParkingLevel).push_back(t.button);
        if (stunt) s.Locks.push_back(t.lock);
    }
    if (stunt) {
        s.scrollRect = view;
        s.xvalue = ScrollStep(count, tile);
    } else {
        s.scrollRectParkingLevel = view;
        s.parkingXvalue = ScrollStep(count, tile);
    }
    return list;
}

}  // namespace

engine::GameObject* BuildLevelListPage(engine::GameObject* canvas, const MenuPageHooks& hooks) {
    // The family (stunt or parking) is chosen on the mode page, behind its locks;
    // this page opens on the stored family's list.
    GameObject* page = nullptr;
    engine::Image* window = PageWindow(canvas, "LevelListPage", "Stunt Levels", &page);
    auto* script = page->AddComponent<LevelSelectionScript>();
    engine::Ref<LevelSelectionScript> ref(script);
    script->totalLevelCount = LevelCounts::kStunt;
    if (engine::Transform* bar = window->transform()->Find("TitleBar"))
        if (engine::Transform* title = bar->Find("Title"))
            script->listTitle = title->gameObject()->GetComponent<engine::Text>();
    GameObject* w = window->gameObject();

    // The lists, one shown at a time, with Back and Next.
    GameObject* lists = UiFactory::Node(w, "LevelsMode", UiRect::Fill())->gameObject();
    script->StuntList = BuildFamilyList(lists, *script, ref, 0);
    script->ParkingList = BuildFamilyList(lists, *script, ref, 1);
    script->ParkingList->SetActive(false);
    script->LevelsMode = lists;
    script->Glow = GlowFrame(script->buttons.front().get());
    OnClick(UiFactory::MakeButton(lists, "LevelListNextButton", "Next",
                                  UiRect::At(UiAnchor::BottomRight, {-60, 50}, {420, 120})),
            [ref] {
                if (ref) ref->NextClicked();
            });

    // Back to the mode page, the close button to the main page; without the
    // menu's hooks the menu scene opens again.
    auto leave = [ref](std::function<void()> hook) {
        return [ref, hook] {
            if (hook)
                hook();
            else if (ref)
                ref->BackClicked();
        };
    };
    OnClick(
        UiFactory::MakeButton(lists, "LevelListBackButton", "Back",
                              UiRect::At(UiAnchor::BottomLeft, {60, 50}, {360, 120}), ButtonStyle::Secondary),
        leave(hooks.openModePage));
    OnClick(CloseButton(window, "LevelListCloseButton"), leave(hooks.backToMain));
    GameObject* cover = BuildLoadingCover("LevelListLoading", "Loading...", page);
    cover->SetActive(false);
    script->loading = cover;

    page->SetActive(false);
    return page;
}

engine::GameObject* BuildCareerLevelPage(engine::GameObject* canvas, const MenuPageHooks& hooks) {
    GameObject* page = nullptr;
    engine::Image* window = PageWindow(canvas, "CareerLevelPage", "Taxi Levels", &page);
    auto* script = page->AddComponent<LevelSelectionScript>();
    engine::Ref<LevelSelectionScript> ref(script);
    GameObject* w = window->gameObject();

    UiFactory::Label(w, "Each level starts you somewhere new with one customer waiting.",
                     UiRect::At(UiAnchor::Top, {0, -160}, {1400, 60}), UiFontSizes::body, UiPalette::ink,
                     TextAnchor::MiddleCenter, true, "Subtitle");
    UiFactory::Label(w, "Deliver a level's customer to open the next one.",
                     UiRect::At(UiAnchor::Top, {0, -220}, {1400, 50}), UiFontSizes::label, UiPalette::inkSoft,
                     TextAnchor::MiddleCenter, false, "Hint");

    const int count = LevelCounts::kCareer;
    const Vector2 tile{240, 340};
    engine::ScrollRect* view = TileList(w, "CareerLevelsView", count, tile, -40);
    GameObject* content = view->content->gameObject();
    // Child 0 the face, child 1 the lock, child 2 what opens it; the level
    // stored is counted from 0, as the taxi gameplay reads it.
    for (int n = 1; n <= count; ++n) {
        engine::Button* b = UiFactory::MakeButton(content, "CareerLevelButton" + std::to_string(n), "",
                                                  TileRect(n - 1, tile), ButtonStyle::Secondary);
        b->SetEnabled(false);
        OnClick(b, [ref, n] {
            // A career level is played in the taxi level mode, whichever mode was stored before.
            ProfileKeys::Mode.Set(2);
            if (ref) ref->SelectCurrentCarrierLevel(n - 1);
        });
        TileFace(b->gameObject(), n, tile.y);
        LockCover(b->gameObject(), "Lock");
        engine::Text* opens =
            UiFactory::Label(b->gameObject(), n > 1 ? "Finish level " + std::to_string(n - 1) : "",
                             UiRect::At(UiAnchor::Bottom, {0, 24}, {tile.x - 20, 50}), UiFontSizes::label,
                             UiPalette::ink, TextAnchor::MiddleCenter, true, "Opens");
        opens->rectTransform()->drawLayer = 1;
        script->CareerLevels.push_back(b->gameObject());
    }
    script->ScrollRectCareerLevels = view;
    script->xvalue = ScrollStep(count, tile);
    script->Glow = GlowFrame(script->CareerLevels.front().get());

    // Back to where the list was opened from: the mode page, else the main page.
    std::function<void()> back = hooks.openModePage ? hooks.openModePage : hooks.backToMain;
    OnClick(
        UiFactory::MakeButton(w, "CareerLevelBackButton", "Back",
                              UiRect::At(UiAnchor::BottomLeft, {60, 50}, {360, 120}), ButtonStyle::Secondary),
        [back] {
            if (back) back();
        });
    // The close button goes home, as on every page.
    std::function<void()> home = hooks.backToMain ? hooks.backToMain : back;
    OnClick(CloseButton(window, "CareerLevelCloseButton"), [home] {
        if (home) home();
    });

    page->SetActive(false);
    return page;
}

}  // namespace content
