// The level lists of the menu, built by the real page builders: which levels a
// stored profile opens, what the unlock and try-once videos change, and where
// each choice leads.
#include <climits>
#include <optional>

#include "GameFixture.h"
#include "content/game/MenuPages.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/analytics/Data_Vey.h"
#include "game/levels/LevelCounts.h"
#include "game/menu/LevelSelectionScript.h"
#include "game/taxi/GamePlayScript.h"

using engine::GameObject;
using engine::Prefs;

namespace {

engine::Ref<GameObject> g_levelPage, g_careerPage;
int g_backToMain = 0, g_toModePage = 0;

void BuildListsScene(engine::Scene&) {
    GameObject* canvas = engine::UiFactory::CreateCanvas("MenuCanvas")->gameObject();
    content::MenuPageHooks hooks;
    hooks.backToMain = [] { ++g_backToMain; };
    hooks.openModePage = [] { ++g_toModePage; };
    g_levelPage = content::BuildLevelListPage(canvas, hooks);
    g_careerPage = content::BuildCareerLevelPage(canvas, hooks);
}

bool Shown(GameObject* go) { return go && go->activeSelf(); }
bool Opened(GameObject* tile) { return tile->GetComponent<engine::Button>()->enabled(); }
bool ChildShown(GameObject* tile, int child) {
    return tile->transform()->GetChild(child)->gameObject()->activeSelf();
}
GameObject* GlowParent(const LevelSelectionScript& s) { return s.Glow->transform()->parent()->gameObject(); }

}  // namespace

class LevelLists : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        content::CreatePersistentServices();
        game->scenes().Register("ListsTest", -1, BuildListsScene);
        g_backToMain = g_toModePage = 0;
    }

    // Opens the menu's lists and shows the stunt and parking page, as the mode
    // page does once it has stored the level mode.
    LevelSelectionScript& ShowLevelPage(int levelMode = 0) {
        Prefs::SetInt("LevelMode", levelMode);
        game->scenes().LoadSceneNow("ListsTest");
        g_levelPage->SetActive(true);
        Frames(1);
        return *g_levelPage->GetComponent<LevelSelectionScript>();
    }
    LevelSelectionScript& ShowCareerPage() {
        game->scenes().LoadSceneNow("ListsTest");
        g_careerPage->SetActive(true);
        Frames(1);
        return *g_careerPage->GetComponent<LevelSelectionScript>();
    }

    // Error events whose message starts with `prefix`.
    static int Warnings(const std::string& prefix) {
        int n = 0;
        for (const auto& e : engine::Analytics::Events())
            n += e.kind == "error" && e.severity == static_cast<int>(engine::ErrorSeverity::Warning) &&
                 e.message.starts_with(prefix);
        return n;
    }

    static int OpenedCount(const std::vector<engine::Ref<GameObject>>& list) {
        int n = 0;
        for (const auto& tile : list) n += Opened(tile.get());
        return n;
    }

    engine::EventSystem* events = nullptr;
};

// A stored stunt count opens that many levels; the first locked one keeps its
// lock and offers its unlock video, the ones after it offer a try. Counts out
// of range take the warning path instead of highlighting outside the list.
TEST_F(LevelLists, TheStuntListOpensWhatTheProfileHolds) {
    struct Case {
        std::optional<int> stored;  // "T_Levels"; nullopt: never written
        int opened;
        int nextLocked;  // the first locked level, 0 when none
        int glow;        // level the highlight sits on, 0 when it stays put
        bool warning;
    };
    const Case cases[] = {
        {std::nullopt, 1, 2, 1, false},
        {5, 5, 6, 5, false},
        {LevelCounts::kStunt, LevelCounts::kStunt, 0, LevelCounts::kStunt - 1, false},
        {LevelCounts::kStunt + 4, LevelCounts::kStunt, 0, 0, true},
        {0, 0, 0, 0, true},
        {-3, 0, 0, 0, true},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) Prefs::SetInt("T_Levels", *c.stored);
        LevelSelectionScript& s = ShowLevelPage(0);
        EXPECT_EQ(s.stuntOpenText->text(), std::to_string(c.opened) + " of 20 open");
        EXPECT_TRUE(Shown(s.LevelsMode.get()) && Shown(s.StuntList.get()) && !Shown(s.ParkingList.get()));
        EXPECT_EQ(s.listTitle->text(), "Stunt Levels");
        ASSERT_EQ(static_cast<int>(s.buttons.size()), LevelCounts::kStunt);
        EXPECT_EQ(OpenedCount(s.buttons), c.opened);
        for (int level = 1; level <= LevelCounts::kStunt; ++level) {
            GameObject* tile = s.buttons[static_cast<size_t>(level - 1)].get();
            EXPECT_EQ(tile->name(), std::to_string(level));
            const bool open = level <= c.opened;
            EXPECT_EQ(Shown(s.Locks[static_cast<size_t>(level - 1)].get()), !open) << level;
            EXPECT_EQ(ChildShown(tile, 1), level == c.nextLocked) << "unlock badge of " << level;
            EXPECT_EQ(ChildShown(tile, 2), !open && level != c.nextLocked) << "try badge of " << level;
        }
        if (c.glow > 0) EXPECT_EQ(GlowParent(s)->name(), std::to_string(c.glow));
        EXPECT_EQ(Warnings("Exception At LevelSelectionScript Of Stunt Mode Mode ") > 0, c.warning);
    });
}

// "ParkingLevel" past the list clamps to the last index: every level but the
// last opens, and the last shows its unlock badge.
TEST_F(LevelLists, TheParkingListOpensWhatTheProfileHoldsAndClampsToItsLastLevel) {
    struct Case {
        std::optional<int> stored;
        int opened, badge, glow;
        bool warning;
    };
    const Case cases[] = {
        {std::nullopt, 1, 2, 1, false},
        {12, 12, 13, 12, false},
        {LevelCounts::kParking + 20, LevelCounts::kParking - 1, LevelCounts::kParking,
         LevelCounts::kParking - 1, false},
        {0, 0, 0, 0, true},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) Prefs::SetInt("ParkingLevel", *c.stored);
        LevelSelectionScript& s = ShowLevelPage(1);
        EXPECT_EQ(s.parkingOpenText->text(), std::to_string(c.opened) + " of 40 open");
        EXPECT_TRUE(Shown(s.ParkingList.get()) && !Shown(s.StuntList.get()));
        EXPECT_EQ(s.listTitle->text(), "Parking Levels");
        ASSERT_EQ(static_cast<int>(s.ParkingLevel.size()), LevelCounts::kParking);
        EXPECT_EQ(OpenedCount(s.ParkingLevel), c.opened);
        for (int level = 1; level <= LevelCounts::kParking; ++level) {
            GameObject* tile = s.ParkingLevel[static_cast<size_t>(level - 1)].get();
            EXPECT_EQ(ChildShown(tile, 1), level == c.badge) << level;
            EXPECT_EQ(ChildShown(tile, 3), level > c.opened) << "lock of " << level;
        }
        if (c.glow > 0) {
            EXPECT_EQ(GlowParent(s)->name(), std::to_string(c.glow));
            EXPECT_EQ(s.levelNo, c.glow);
        }
        EXPECT_EQ(Warnings("Exception At LevelSelectionScript Of Parking Mode ") > 0, c.warning);
    });
}

// The unlock video names its level by the pressed badge's button; its reward
// opens that button and raises the mode's count by one. A level at or past the
// stunt list's length gets nothing in either mode, and a name that is not a
// number (or does not fit) grants nothing, even after an earlier good request.
TEST_F(LevelLists, TheUnlockVideoRaisesTheCountOfItsMode) {
    struct Case {
        const char* name;
        int mode;
        int storedOpen;       // "T_Levels" (mode 0) or "ParkingLevel" (mode 1) before
        const char* rename;   // a new name for the badge's level button first, or null
        int expectedOpen;     // the count after the reward
        bool requestWarning;  // the request's level name failed
    };
    const Case cases[] = {
        {"absent stunt count", 0, 0, nullptr, 2, false},
        {"parking", 1, 3, nullptr, 4, false},
        {"last stunt level", 0, LevelCounts::kStunt - 1, nullptr, LevelCounts::kStunt - 1, false},
        {"parking past the stunt count", 1, LevelCounts::kStunt + 5, nullptr, LevelCounts::kStunt + 5, false},
        {"not a number", 0, 4, "Level5", 4, true},
        {"too large", 0, 4, "99999999999", 4, true},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        const char* key = c.mode == 0 ? "T_Levels" : "ParkingLevel";
        if (c.storedOpen > 0) Prefs::SetInt(key, c.storedOpen);
        LevelSelectionScript& s = ShowLevelPage(c.mode);
        const int level = std::max(c.storedOpen, 1) + 1;  // the first locked level offers the unlock
        const std::string badge =
            std::string("Unlock") + (c.mode == 0 ? "Stunt" : "Parking") + std::to_string(level) + "Button";
        GameObject* tile = (c.mode == 0 ? s.buttons : s.ParkingLevel)[static_cast<size_t>(level - 1)].get();
        if (c.rename) {
            // An earlier good request leaves its level behind; the failed one must not reuse it.
            ASSERT_TRUE(events->ClickByName(badge));
            ASSERT_EQ(s.CurrentLevel, level);
            tile->SetName(c.rename);
        }
        ASSERT_TRUE(events->ClickByName(badge));
        EXPECT_EQ(Data_Vey::AdType.load(), 16);
        EXPECT_TRUE(engine::Debug::Contains("No_Rewarded_Ad_Avaliable")) << "nothing can serve a video yet";
        EXPECT_EQ(Warnings("LevelSelectionScript_WatchVideotoUnlock_"), c.requestWarning ? 1 : 0);
        EXPECT_TRUE(engine::Debug::Contains("RewardedRequested_UnlockLevel"));

        LevelSelectionScript::instance->UnlockonVideo();  // the video's reward
        EXPECT_EQ(Prefs::GetInt(key, 1), c.expectedOpen);
        const bool granted = c.expectedOpen != std::max(c.storedOpen, 1);
        EXPECT_EQ(Opened(tile), granted);
        EXPECT_EQ(ChildShown(tile, 1), !granted) << "the badge goes with the lock";
        if (granted) EXPECT_FALSE(ChildShown(tile, 3)) << "no lock over an opened level";
        if (granted && level < static_cast<int>(s.buttons.size()))
            EXPECT_TRUE(
                ChildShown((c.mode == 0 ? s.buttons : s.ParkingLevel)[static_cast<size_t>(level)].get(), 1))
                << "the level after it now offers its unlock";
    });
}

// The try-once video plays the badge's level: it is stored and the level scene
// opens. A failed name plays nothing.
TEST_F(LevelLists, TheTryVideoPlaysItsLevelOnce) {
    struct Case {
        int mode;
        const char* rename;
        int played;  // "CurrentLevel" after the reward, 0 when nothing plays
    };
    const Case cases[] = {{0, nullptr, 4}, {1, nullptr, 4}, {0, "Four", 0}};
    ForEachFresh(cases, [&](const Case& c) {
        LevelSelectionScript& s = ShowLevelPage(c.mode);
        GameObject* tile = (c.mode == 0 ? s.buttons : s.ParkingLevel)[3].get();
        if (c.rename) tile->SetName(c.rename);
        ASSERT_TRUE(
            events->ClickByName(std::string("Play") + (c.mode == 0 ? "Stunt" : "Parking") + "4Button"));
        EXPECT_EQ(Data_Vey::AdType.load(), 17);
        EXPECT_EQ(Warnings("Excaption is at WatchVideoToPlay"), c.rename ? 1 : 0);
        LevelSelectionScript::instance->PlayonVideo();
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.played);
        EXPECT_FALSE(Opened(tile)) << "played once, still locked";
        Frames(6);
        EXPECT_EQ(OpenScenes().front(), c.played ? "StuntLevel" : "ListsTest");
    });
}

TEST_F(LevelLists, NextPlaysTheSelectedLevelAndBackAndCloseLeaveForTheModeAndMainPages) {
    Prefs::SetInt("T_Levels", 6);
    LevelSelectionScript& s = ShowLevelPage(0);
    EXPECT_EQ(s.levelNo, 6) << "the highest open level is selected";
    EXPECT_FALSE(events->ClickByName("7")) << "a locked level cannot be picked";
    ASSERT_TRUE(events->ClickByName("3"));
    EXPECT_EQ(GlowParent(s)->name(), "3");
    ASSERT_TRUE(events->ClickByName("LevelListBackButton"));
    EXPECT_EQ(g_toModePage, 1);
    ASSERT_TRUE(events->ClickByName("LevelListCloseButton"));
    EXPECT_EQ(g_backToMain, 1);
    ASSERT_TRUE(events->ClickByName("LevelListNextButton"));
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
    Frames(6);
    EXPECT_EQ(OpenScenes().front(), "StuntLevel");
}

// The level mode is outside input: one without a list opens the stunt list.
TEST_F(LevelLists, ALevelModeWithoutAListOpensTheStuntList) {
    LevelSelectionScript& s = ShowLevelPage(5);
    EXPECT_TRUE(Shown(s.StuntList.get()) && !Shown(s.ParkingList.get()));
    EXPECT_TRUE(Opened(s.buttons[0].get()));
    EXPECT_EQ(Prefs::GetInt("LevelMode"), 0);
}

// The career list opens the stored number of levels, never fewer than the
// first nor more than it has; a level's button stores the index the taxi
// gameplay reads (from 0) and opens the day city.
TEST_F(LevelLists, TheCareerListOpensTheStoredLevelsAndPlaysTheChosenOne) {
    struct Case {
        std::optional<int> stored;  // "CurrentUnlockedCareerLevel"
        int opened;
    };
    const Case cases[] = {{std::nullopt, 1}, {3, 3}, {99, LevelCounts::kCareer}, {0, 1}, {-7, 1}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) Prefs::SetInt("CurrentUnlockedCareerLevel", *c.stored);
        LevelSelectionScript& s = ShowCareerPage();
        ASSERT_EQ(static_cast<int>(s.CareerLevels.size()), LevelCounts::kCareer);
        EXPECT_EQ(OpenedCount(s.CareerLevels), c.opened);
        for (int n = 1; n <= LevelCounts::kCareer; ++n) {
            GameObject* tile = s.CareerLevels[static_cast<size_t>(n - 1)].get();
            EXPECT_EQ(tile->name(), "CareerLevelButton" + std::to_string(n));
            EXPECT_EQ(ChildShown(tile, 1), n > c.opened) << "lock of " << n;
        }
        EXPECT_EQ(GlowParent(s)->name(), "CareerLevelButton" + std::to_string(c.opened));
        EXPECT_FALSE(events->ClickByName("CareerLevelButton" + std::to_string(c.opened + 1)));
        if (c.stored)
            EXPECT_EQ(Prefs::GetInt("CurrentUnlockedCareerLevel"), *c.stored) << "the stored value stays";
    });
    ASSERT_TRUE(events->ClickByName("CareerLevelBackButton"));
    EXPECT_EQ(g_toModePage, 1) << "Back returns to the mode page";
    ASSERT_TRUE(events->ClickByName("CareerLevelCloseButton"));
    EXPECT_EQ(g_backToMain, 1) << "the close button goes home";

    Prefs::SetInt("CurrentUnlockedCareerLevel", 2);
    ShowCareerPage();
    ASSERT_TRUE(events->ClickByName("CareerLevelButton2"));
    EXPECT_EQ(Prefs::GetInt("CurrentCareerLevel"), 1);
    EXPECT_EQ(Prefs::GetInt("Mode"), 2) << "played in the taxi level mode";
    EXPECT_EQ(Prefs::GetString("EnvironmentTime"), "Day");
    EXPECT_TRUE(engine::SceneLoader::loading());
    ASSERT_TRUE(RunUntil([this] { return OpenScenes().front() == "CityDay"; }, 2));
    ASSERT_TRUE(RunUntil([] { return GamePlayScript::_instance.get() != nullptr; }, 2));
    EXPECT_TRUE(GamePlayScript::_instance->Levels[1]->activeSelf()) << "the city plays level 2";
}

// Without the menu's page hook, Back covers the screen and opens the menu scene 2 s later.
TEST_F(LevelLists, BackClickedOpensTheMenuSceneAfterItsCover) {
    LevelSelectionScript& s = ShowLevelPage();
    s.BackClicked();
    EXPECT_TRUE(Shown(s.loading.get()));
    Run(1.9);
    EXPECT_EQ(OpenScenes().front(), "ListsTest");
    Run(0.3);
    EXPECT_EQ(OpenScenes().front(), "MainMenu");
}

// The career page shown after the stunt and parking page leaves the video
// rewards with the page that asked for them.
TEST_F(LevelLists, AVideoRewardReachesTheListThatOfferedIt) {
    LevelSelectionScript& lists = ShowLevelPage();
    g_careerPage->SetActive(true);
    Frames(1);
    EXPECT_EQ(LevelSelectionScript::instance.get(), &lists);
}
