/*
 * Starts the taxi gameplay through a real city scene and checks what a run does to events, stored
 * values, open scenes and time. Tests write preferences or the environment choice first, then
 * load, because the start-up reads them. After that they call the gameplay script directly and
 * advance frame time to cross its delays. Results are read from the in-memory profile, the
 * captured analytics and the scene list, all renewed by the base fixture.
 */
#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/menu/TimerScript.h"
#include "game/menu/VehicleSelection.h"
#include "game/taxi/GamePlayScript.h"

using engine::Prefs;

namespace {
// "status|p1|p2" strings of the events a start of the taxi gameplay sends.
const std::string kFreeComplete = "2|CustomerPick 0| ModeName Free Day";
}  // namespace

class GamePlay : public GameFixture {
protected:
    // The instance is read only after the frames have run, since the gameplay scene that holds it
    // arrives later than the city.
    GamePlayScript* StartIn(const std::string& scene) {
        game->scenes().LoadSceneNow(scene);
        Frames(6);  // the city adds "_GamePlay" over a few frames
        return GamePlayScript::_instance.get();
    }
};

TEST_F(GamePlay, StartEventsAndSetUpByStoredMode) {
    struct Case {
        int mode;
        std::vector<std::string> events;
        const char* modeName;
        bool freeCoinsShown;
    };
    // Mode 0 sends two events, the completion first and then the start. Modes 5 and -1 send the
    // free mode start event alone and leave ModeName empty, so an unknown value is neither
    // rejected nor treated as 0.
    const std::vector<Case> cases = {
        {0, {kFreeComplete, "1|Mode FreeMode|-"}, "Free", true},
        {1, {"1|Mode CareerMode|-"}, "Career", false},
        {2, {"1|Mode LevelMode|-"}, "ParkingLevelMode", false},
        {5, {"1|Mode FreeMode|-"}, "", false},  // other values: free mode without its set-up
        {-1, {"1|Mode FreeMode|-"}, "", false},
    };
    // Every mode needs its own profile and analytics list; otherwise Progressions() would still
    // hold the events of the mode before.
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.mode);
        Prefs::SetInt("Mode", c.mode);
        Prefs::SetString("EnvironmentTime", "Day");
        GamePlayScript* g = StartIn("CityDay");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(Progressions(), c.events);
        EXPECT_EQ(g->ModeName, c.modeName);
        if (c.mode == 0) {
            EXPECT_TRUE(g->FreeModeCoins->activeSelf());
        }
        if (c.mode == 1 || c.mode == 2) {
            EXPECT_FALSE(g->FreeModeCoins->activeSelf());
        }
        EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"CityDay", "_GamePlay"}));
    });
}

TEST_F(GamePlay, FreshProfileStoresFullTankAndIntactBody) {
    Prefs::SetInt("CurrentVehicle", 3);
    Prefs::SetInt("Vehicle3", 1);  // owned
    StartIn("CityDay");
    EXPECT_EQ(Prefs::GetInt("First23"), 1);
    // HasKey comes first because a value read from a missing key could be a mere default. The key
    // begins with the vehicle's number, here 3.
    EXPECT_TRUE(Prefs::HasKey("3FuelValue"));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("3FuelValue"), 1.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("3CarDemageValue"), 0.0f);
}

TEST_F(GamePlay, LevelModeWithAMissingLevelFallsBackToLevelZero) {
    Prefs::SetInt("Mode", 2);
    Prefs::SetInt("CurrentCareerLevel", 99);
    GamePlayScript* g = StartIn("CityDay");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(engine::Debug::Contains("Current 99"));
    // Fatal on purpose: the next line indexes the first level.
    ASSERT_FALSE(g->Levels.empty());
    EXPECT_TRUE(g->Levels[0]->activeSelf());
    EXPECT_TRUE(g->CurrentLevelProperties);
    EXPECT_EQ(Prefs::GetInt("CurrentCareerLevel"), 99) << "the stored value is left as it is";
}

TEST_F(GamePlay, PlayTimeIsCheckedEveryTwentySecondsAndSkipsPausedTime) {
    Prefs::SetInt("GameTime", 590);
    GamePlayScript* g = StartIn("CityDay");
    double started = engine::Time::time();
    // StartIn has already run six frames, about 0.1 s, so 19 s more stays short of the check at 20
    // s and the following 1.2 s crosses it. One check adds 20 to the stored 590.
    Run(19.0 - (engine::Time::time() - started));
    EXPECT_EQ(Prefs::GetInt("GameTime"), 590) << "no check before 20 s";
    Run(1.2);
    EXPECT_NEAR(Prefs::GetInt("GameTime"), 610, 1);
    EXPECT_EQ(Prefs::GetInt("Achievement1Available"), 1);
    // Paused time does not count.
    g->Pause();
    // If the pause counted, these 30 s would push the total well past the expected 630. The 20.1 s
    // after Resume hold just one more check.
    Run(30);
    g->Resume();
    Run(20.1);
    EXPECT_NEAR(Prefs::GetInt("GameTime"), 630, 1);
}

TEST_F(GamePlay, ClaimedAchievementStopsTheAccounting) {
    Prefs::SetInt("Achievement3Claimed", 1);
    StartIn("CityDay");
    // The value is read after the first 20 s mark, so this test allows that check to write. The
    // next 41 s cover two more intervals, which must add nothing.
    Run(20.5);
    int after = Prefs::GetInt("GameTime");
    Run(41);
    EXPECT_EQ(Prefs::GetInt("GameTime"), after);
}

TEST_F(GamePlay, FailureShowsTheScreenOnceAfterOneSecond) {
    GamePlayScript* g = StartIn("CityDay");
    g->StartTimer(100);
    g->LevelFailed();
    g->ShowGameOver();  // a second hazard in the same run
    auto* timer = g->GetComponent<TimerScript>();
    EXPECT_FALSE(timer->timeText->transform()->parent()->gameObject()->activeSelf())
        << "timer hidden at once";
    EXPECT_FALSE(g->levelfailScreen->activeSelf());
    // 0.9 s and then 0.2 s put the two readings on either side of the one second delay.
    Run(0.9);
    EXPECT_FALSE(g->levelfailScreen->activeSelf());
    Run(0.2);
    EXPECT_TRUE(g->levelfailScreen->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    int fails = 0;
    // rfind with position 0 matches at the start only, so this counts failure events whatever
    // follows the mode. LevelFailed and ShowGameOver together must give one.
    for (auto& e : Progressions()) fails += e.rfind("3|Mode FreeMode", 0) == 0;
    EXPECT_EQ(fails, 1);
}

TEST_F(GamePlay, TimerRunningOutFailsTheRun) {
    GamePlayScript* g = StartIn("CityDay");
    g->StartTimer(0.5f);
    Run(0.6);
    EXPECT_FALSE(g->GetComponent<TimerScript>()->timeText->transform()->parent()->gameObject()->activeSelf());
    // The timer ends at 0.5 s and the screen follows a second later, at about 1.5 s; the two runs
    // add up to 1.6 s.
    Run(1.0);
    EXPECT_TRUE(g->levelfailScreen->activeSelf());
}

TEST_F(GamePlay, RestartReopensTheChosenCityAtFullSpeedAndHomeOpensTheMenu) {
    VehicleSelection::SelectEnvironment(1);
    GamePlayScript* g = StartIn("CityNight");
    g->LevelFailed();
    Run(1.5);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    g->Restart();
    // Checked before another frame runs: the failure screen stopped time, and the reopened city
    // must not start frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Frames(8);
    EXPECT_EQ(OpenScenes().front(), "CityNight");
    // Fetched again, because Restart replaced the scene that g belonged to.
    GamePlayScript::_instance->Home();
    Frames(4);
    EXPECT_EQ(OpenScenes().front(), "_MainMenu");
    VehicleSelection::SelectEnvironment(0);
}

TEST_F(GamePlay, OpenedWithoutACityAddsTheChosenOne) {
    VehicleSelection::SelectEnvironment(0);
    game->scenes().LoadSceneNow("_GamePlay");
    Frames(8);
    // The order is reversed compared with a start from the city, as the gameplay was opened first
    // and the city was added to it.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"_GamePlay", "CityDay"}));
    // The city's loader does not add the gameplay a second time, and the city is revealed.
    int gameplays = 0;
    for (auto& s : OpenScenes()) gameplays += s == "_GamePlay";
    EXPECT_EQ(gameplays, 1);
    EXPECT_TRUE(engine::GameObject::Find("Environment") != nullptr);
}

TEST_F(GamePlay, ActiveSceneTargetThatIsNotOpenDoesNothing) {
    GamePlayScript* g = StartIn("CityDay");
    g->activeScene();
    EXPECT_EQ(game->scenes().GetActiveScene()->name(), "CityDay");
}
