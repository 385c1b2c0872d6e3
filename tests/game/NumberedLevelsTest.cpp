// The numbered level list: which entries a stored "LevelsUnlocked" opens, the
// achievements its opening makes claimable, the pop-in, and where a choice and
// Back lead. The list sits on a small panel of sixteen real buttons.
#include <algorithm>
#include <optional>

#include "GameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/menu/LevelSelection.h"

using engine::GameObject;
using engine::Prefs;
using engine::UiFactory;
using engine::UiRect;

namespace {

// Builds a small level list by hand and checks what it does on being shown. BuildList() makes a
// hidden panel of buttons and leaves it in g_list; ShowList() loads it as a scene and activates
// it, which makes the list read the stored progress. Preferences must therefore be written before
// ShowList() is called.
constexpr int kButtons = 16;
engine::Ref<LevelSelection> g_list;

// The list (hidden) with its buttons, each with a lock icon as child 0, and the vehicle panel.
LevelSelection* BuildList() {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas")->gameObject();
    GameObject* vehicles = UiFactory::Node(canvas, "VehiclePanel", UiRect::Fill())->gameObject();
    vehicles->SetActive(false);
    GameObject* panel = UiFactory::Node(canvas, "LevelsPanel", UiRect::Fill())->gameObject();
    // Hidden before the component is added, so the list does not open until its buttons and panels
    // are filled in and ShowList() activates it.
    panel->SetActive(false);
    auto* list = panel->AddComponent<LevelSelection>();
    for (int i = 0; i < kButtons; ++i) {
        // Spaces the buttons 110 apart, the first at x = -800 and the last at 15 * 110 - 800 =
        // 850.
        engine::Button* b = UiFactory::MakeButton(panel, "Level" + std::to_string(i + 1), "",
                                                  UiRect::Center({100, 100}, {i * 110.0f - 800, 0}));
        UiFactory::Icon(b->gameObject(), "Lock", UiRect::Fill(20));
        list->levelButtons.push_back(b->gameObject());
    }
    list->vehicleSelectionPanel = vehicles;
    list->loadingPanel = UiFactory::Node(canvas, "Loading", UiRect::Fill())->gameObject();
    list->loadingPanel->SetActive(false);
    g_list = list;
    return list;
}

bool LockShown(const engine::Ref<GameObject>& b) {
    return b->transform()->GetChild(0)->gameObject()->activeSelf();
}

}  // namespace

class NumberedLevels : public GameFixture {
protected:
    // Opens the scene of the list and shows the list.
    LevelSelection& ShowList() {
        // The scene callback returns nothing, so BuildList() passes its list on through g_list,
        // which is read after the load.
        game->scenes().Register("List", -1, [](engine::Scene&) { BuildList(); });
        game->scenes().LoadSceneNow("List");
        g_list->gameObject()->SetActive(true);
        return *g_list;
    }
};

// A stored n opens n + 1 entries, held between 0 and 16: 3 opens 4, -2 opens none and 99 opens 16.
// An absent key opens the first. Achievement 4 is offered from a stored 4 and achievement 6 from
// 14, unless it was already claimed, as the row with claimed4 shows for the former.
TEST_F(NumberedLevels, ShowingTheListOpensTheStoredEntriesAndOffersTheAchievements) {
    struct Case {
        std::optional<int> stored;  // "LevelsUnlocked"
        bool claimed4;              // achievement 4 already claimed
        int open;                   // entries open, from the first
        bool achievement4, achievement6;
    };
    const Case cases[] = {
        {std::nullopt, false, 1, false, false},
        {3, false, 4, false, false},
        {4, false, 5, true, false},
        {13, false, 14, true, false},
        {14, false, 15, true, true},
        {14, true, 15, false, true},
        {-2, false, 0, false, false},
        {99, false, kButtons, true, true},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) Prefs::SetInt("LevelsUnlocked", *c.stored);
        if (c.claimed4) Prefs::SetInt("Achievement4Claimed", 1);
        LevelSelection& list = ShowList();
        for (int b = 0; b < kButtons; ++b) {
            const auto& button = list.levelButtons[static_cast<size_t>(b)];
            EXPECT_EQ(button->GetComponent<engine::Button>()->interactable, b < c.open) << b;
            EXPECT_EQ(LockShown(button), b >= c.open) << b;
        }
        EXPECT_EQ(Prefs::GetInt("Achievement4Available"), c.achievement4 ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("Achievement6Available"), c.achievement6 ? 1 : 0);
    });
}

TEST_F(NumberedLevels, TheButtonsPopInAndAChoiceOpensTheGameScene) {
    LevelSelection* list = &ShowList();
    // Samples the last button's scale over 30 frames, because the peak of 1.2 is passed on the way
    // and would be missed by looking at the end alone.
    std::vector<float> seen;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        seen.push_back(list->levelButtons.back()->transform()->localScale().x);
    }
    EXPECT_NEAR(*std::max_element(seen.begin(), seen.end()), 1.2f, 1e-4f) << "grows past full size";
    EXPECT_NEAR(seen.back(), 0.9f, 1e-4f) << "and ends at 0.9";

    list->Back();
    EXPECT_TRUE(list->vehicleSelectionPanel->activeSelf());
    EXPECT_FALSE(list->gameObject()->activeSelf());
    // Back() has just hidden the list, so it is shown again before a level is chosen.
    list->gameObject()->SetActive(true);
    list->SelectLevel(3);
    EXPECT_TRUE(list->loadingPanel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
    // The loading panel and the stored level are there at once, but the scene change is waited
    // for.
    EXPECT_TRUE(RunUntil([this] { return OpenScenes().front() == "game"; }, 1));
}
