// The career levels of the taxi level mode: completing the highest open level
// opens the next (never past the last), and the complete screen's Next plays
// the next open level in the real city, or returns to the menu after the last.
#include "GameFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelCounts.h"
#include "game/taxi/CareerLevelProgress.h"
#include "game/taxi/GamePlayScript.h"

using engine::Prefs;

using CareerLevels = GameFixture;

TEST_F(CareerLevels, CompletingTheHighestOpenLevelOpensTheNextOneCapped) {
    constexpr int kCount = LevelCounts::kCareer;
    struct Case {
        int stored;     // "CurrentUnlockedCareerLevel" before; 1 is also the fresh value
        int completed;  // the level delivered, from 0
        int after;      // stored after
        int next;       // the level Next plays, -1 for none
    };
    const Case cases[] = {
        {1, 0, 2, 1},                      // the first delivery of a new profile
        {3, 2, 4, 3},                      // the highest open level
        {3, 0, 3, 1},                      // a replay opens nothing
        {kCount, kCount - 1, kCount, -1},  // the last level: nothing to open, nothing next
        {kCount - 1, kCount - 2, kCount, kCount - 1},
        {99, kCount - 1, 99, -1},  // a stored count past the table stays as it is
        {0, 0, 2, 1},              // none open reads as the first open
        {-5, 0, 2, 1},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(std::to_string(c.stored) + " open, level " + std::to_string(c.completed));
        Prefs::SetInt("CurrentUnlockedCareerLevel", c.stored);
        CareerLevelProgress::Complete(c.completed, kCount);
        EXPECT_EQ(Prefs::GetInt("CurrentUnlockedCareerLevel"), c.after);
        EXPECT_EQ(CareerLevelProgress::NextOpenLevel(c.completed, kCount), c.next);
    });
}

class CareerLevelRun : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        content::CreatePersistentServices();
    }
    engine::EventSystem* events = nullptr;
};

// A taxi level ends at its delivery: the complete screen names its Next, which
// opens the city again with the next open level, or the menu after the last.
TEST_F(CareerLevelRun, TheCompleteScreensNextPlaysTheNextOpenLevel) {
    struct Case {
        int open, played;
        int openAfter;
        const char* label;
        const char* scene;  // opened by Next
        int nextLevel;      // "CurrentCareerLevel" after Next
    };
    const Case cases[] = {
        {1, 0, 2, "Next level", "CityDay", 1},
        {LevelCounts::kCareer, LevelCounts::kCareer - 1, LevelCounts::kCareer, "Main menu", "_MainMenu",
         LevelCounts::kCareer - 1},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.label);
        Prefs::SetInt("Mode", 2);
        Prefs::SetInt("CurrentUnlockedCareerLevel", c.open);
        Prefs::SetInt("CurrentCareerLevel", c.played);
        game->scenes().LoadSceneNow("CityDay");
        ASSERT_TRUE(RunUntil([] { return GamePlayScript::_instance.get() != nullptr; }, 2));
        GamePlayScript* g = GamePlayScript::_instance.get();
        ASSERT_EQ(static_cast<int>(g->Levels.size()), LevelCounts::kCareer);
        ASSERT_TRUE(g->Levels[static_cast<size_t>(c.played)]->activeSelf());

        g->LevelComplete();  // the delivery's payment
        EXPECT_EQ(Prefs::GetInt("CurrentUnlockedCareerLevel"), c.openAfter);
        ASSERT_TRUE(g->NextButtonText);
        EXPECT_EQ(g->NextButtonText->text(), c.label);

        ASSERT_TRUE(events->ClickByName("NextButton"));
        EXPECT_EQ(Prefs::GetInt("CurrentCareerLevel"), c.nextLevel);
        ASSERT_TRUE(RunUntil([&] { return OpenScenes().front() == c.scene; }, 3));
        if (std::string(c.scene) == "CityDay") {
            const size_t next = static_cast<size_t>(c.nextLevel);
            EXPECT_TRUE(RunUntil(
                [next] {
                    GamePlayScript* again = GamePlayScript::_instance.get();
                    return again && again->NewcurrentMode == NewGameMode::LevelMode &&
                           again->Levels.size() > next && again->Levels[next]->activeSelf();
                },
                3))
                << "the city plays the next level";
        }
    });
}
