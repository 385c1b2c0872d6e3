/*
 * Runs GameManagerScript in the level scene through its clock, its win and fail sequences, pausing
 * and the video offer. A test opens a level with Open or Play, triggers something by a direct call
 * or a click on a named button, steps time with Frames or Run, and then reads panels, stored
 * profile values and logged events. The clock and the start and end flags are static members and
 * progress is kept in ProfileKeys, so state could leak between cases; the tables that play levels
 * go through ForEachFresh. The waits are tied to the lengths of the sequences, so changing a delay
 * means changing them too.
 */
#include "StuntLevelFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "game/levels/LevelCounts.h"

using engine::Prefs;

class GameManager : public StuntLevelFixture {};

// The conversion is static and needs no scene, hence a plain TEST without the fixture.
TEST(GameManagerClock, ShowsWholeMinutesAndSecondsAndNeverANegativeTime) {
    struct Case {
        float time;
        const char* shown;
    };
    // Fractions are cut off, not rounded: 65.9 becomes 65 whole seconds and shows 1 : 05, and
    // 59.99 stays at 0 : 59. Negative times are held at zero, seconds are padded to two digits and
    // minutes are not.
    for (Case c : {Case{300.0f, "5 : 00"}, Case{65.9f, "1 : 05"}, Case{59.99f, "0 : 59"},
                   Case{10.0f, "0 : 10"}, Case{9.5f, "0 : 09"}, Case{0.4f, "0 : 00"}, Case{-0.2f, "0 : 00"},
                   Case{-65.0f, "0 : 00"}, Case{600.0f, "10 : 00"}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(GameManagerScript::ToMinuteSeconds(c.time), c.shown);
    }
}

TEST_F(GameManager, TheLastHundredthShowsZeroAndTheNextFrameFailsTheLevel) {
    GameManagerScript& g = Play(0, 2);
    // The zero has to appear one frame before the level fails, so the two checks are exactly one
    // frame apart.
    GameManagerScript::currentTime = 0.01f;
    Frames(1);
    EXPECT_EQ(g.TimeText->text(), "0 : 00");
    EXPECT_FALSE(GameManagerScript::GameComplete);
    Frames(1);
    EXPECT_TRUE(GameManagerScript::GameComplete);
    EXPECT_EQ(g.failCause, LevelFailCause::TimeUp);
    // The panel is given time to appear after the failure. The clock stays run out meanwhile, and
    // the single log entry shows that the failure is not raised again on each frame.
    Run(3.2);
    EXPECT_TRUE(Shown(g.FailedPanel));
    EXPECT_EQ(g.failReason->text(), "The clock ran out.");
    EXPECT_EQ(LogCount("LevelFail_StuntMode_2"), 1);
}

TEST_F(GameManager, TheTimerWaitsForTheCountDownAndStopsWhenTheLevelEnds) {
    GameManagerScript& g = Open(0, 1);
    // Open returns with the count-down still ahead: at 3 s it is running and the clock is still
    // full, and by 5 s play has begun.
    Run(3.0);
    EXPECT_FALSE(GameManagerScript::GameStart);
    EXPECT_FLOAT_EQ(GameManagerScript::currentTime, GameManagerScript::kLevelSeconds);
    Run(2.0);
    ASSERT_TRUE(GameManagerScript::GameStart);
    Run(2.0);
    // Of the 7 s run so far about 2.5 s were play, which puts the end of the count-down near 4.5
    // s. The tolerance of 0.6 allows for where exactly it falls.
    EXPECT_NEAR(GameManagerScript::currentTime, 300.0f - 2.5f, 0.6f);
    g.ShowGameComplete();
    const float left = GameManagerScript::currentTime;
    Run(2.0);
    EXPECT_FLOAT_EQ(GameManagerScript::currentTime, left);
}

TEST_F(GameManager, CompletionPaysAndUnlocksOnceAndOnlyFromTheLastOpenLevel) {
    struct Case {
        int mode, level, open;  // open: the stored unlock counter before
        int openAfter;
    };
    const Case cases[] = {
        {0, 3, 3, 4},  // the last open stunt level opens the next
        {0, LevelCounts::kStunt, LevelCounts::kStunt, LevelCounts::kStunt},  // the last stunt level: no 21
        {0, 2, 5, 5},  // an older stunt level opens nothing
        {1, 7, 7, 8},  // parking: the last open one opens the next
        {1, 3, 9, 9},  // an older parking level opens nothing
        {1, LevelCounts::kParking, LevelCounts::kParking,
         LevelCounts::kParking + 1},  // kept as the lists read it
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level << " open " << c.open);
        (c.mode == 0 ? ProfileKeys::StuntLevelsOpen : ProfileKeys::ParkingLevel).Set(c.open);
        // The stored values are set before Play, so the level starts from a known balance and
        // unlock counter.
        ProfileKeys::Coins.Set(100);
        GameManagerScript& g = Play(c.mode, c.level);
        g.CoinsPick();
        g.CoinsPick();
        // A parking level reaches completion twice (the passenger's drop-off and the final spot).
        g.ShowGameComplete();
        g.ShowGameComplete();
        // Stored at once, before any panel shows: leaving now keeps them.
        EXPECT_FALSE(Shown(g.CompletePanel));
        // Two coins at 10 each and the level reward of 2000 bring 100 to 2120. A reward paid on
        // both completion calls would give 4120.
        EXPECT_EQ(ProfileKeys::Coins.Get(), 100 + 20 + GameManagerScript::kLevelReward);
        EXPECT_EQ((c.mode == 0 ? ProfileKeys::StuntLevelsOpen : ProfileKeys::ParkingLevel).Get(),
                  c.openAfter);
        EXPECT_EQ(ProfileKeys::MyLevelsCount1.Get(), 1);
        Run(4.6);
        EXPECT_TRUE(Shown(g.CompletePanel));
        EXPECT_EQ(g.completeCoinsText->text(), "20");
        EXPECT_EQ(g.completeRewardText->text(), "2000");
        // The panel's total is what this level earned, 20 + 2000, without the 100 held before.
        EXPECT_EQ(g.completeTotalCoinsText->text(), "2020");
        // The screens and events run for each call, as the level's events expect.
        EXPECT_EQ(LogCount("LevelComplete_StuntMode_" + std::to_string(c.level)), 2);
    });
}

TEST_F(GameManager, DoubleCoinsPaysTheTotalOnceMoreAndOnlyOnce) {
    ProfileKeys::Coins.Set(0);
    GameManagerScript& g = Play(0, 4);
    // Five coins give 50, so the level earns 2050. The offer pays that amount once more, for 4100
    // in all.
    for (int i = 0; i < 5; ++i) g.CoinsPick();
    g.DoubleCashReward();
    EXPECT_EQ(ProfileKeys::Coins.Get(), 0) << "no reward before the level is won";
    g.ShowGameComplete();
    Run(4.6);
    ASSERT_TRUE(g.doubleCoinsButton->IsInteractable());
    // Called twice on purpose: the second call must pay nothing, which the balance of exactly two
    // times 2050 shows.
    g.DoubleCashReward();
    g.DoubleCashReward();
    EXPECT_EQ(ProfileKeys::Coins.Get(), 2 * 2050);
    EXPECT_EQ(g.completeTotalCoinsText->text(), "4100");
    EXPECT_FALSE(g.doubleCoinsButton->IsInteractable());
}

TEST_F(GameManager, PauseHoldsTheCompleteSequenceUntilResumed) {
    GameManagerScript& g = Play(0, 1);
    g.ShowGameComplete();
    Run(1.0);
    ASSERT_TRUE(events->ClickByName("PauseButton"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // The sequence has to follow the scaled time. If it counted real time, these 10 s would carry
    // it past both the image and the panel.
    Run(10.0);
    EXPECT_FALSE(Shown(g.completeimage));
    EXPECT_FALSE(Shown(g.CompletePanel));
    ASSERT_TRUE(events->ClickByName("ResumeButton"));
    EXPECT_FALSE(Shown(g.PauseDialouge));
    // With the 1.0 s from before the pause this makes 3.2 s of the sequence, when the image is up.
    // The next 1.6 s bring it to 4.8 s, when the panel has replaced the image.
    Run(2.2);
    EXPECT_TRUE(Shown(g.completeimage));
    EXPECT_FALSE(Shown(g.CompletePanel));
    Run(1.6);
    EXPECT_TRUE(Shown(g.CompletePanel));
    EXPECT_FALSE(Shown(g.completeimage));
}

TEST_F(GameManager, NextOpensTheFollowingLevelOrTheMenuAfterTheLast) {
    struct Case {
        int mode, level;
        const char* scene;
        int storedAfter;
    };
    // After the last level of a mode the menu opens and the stored level stays where it is, so it
    // never points past the end.
    const Case cases[] = {{0, 5, "StuntLevel", 6},
                          {0, LevelCounts::kStunt, "_MainMenu", LevelCounts::kStunt},
                          {1, 39, "StuntLevel", 40},
                          {1, LevelCounts::kParking, "_MainMenu", LevelCounts::kParking}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        GameManagerScript& g = Play(c.mode, c.level);
        g.ShowGameComplete();
        Run(4.6);
        ASSERT_TRUE(events->ClickByName("NextButton"));
        EXPECT_TRUE(Shown(g.Loading));
        EXPECT_EQ(ProfileKeys::CurrentLevel.Get(), c.storedAfter);
        // When the next scene is again StuntLevel, its name is in the list from the start and
        // proves nothing, so the wait also needs a new manager instance. The address of g is only
        // compared, never read through, because the old scene may already be gone.
        EXPECT_TRUE(RunUntil(
            [&] {
                auto open = OpenScenes();
                return std::find(open.begin(), open.end(), c.scene) != open.end() &&
                       (std::string(c.scene) != "StuntLevel" || GameManagerScript::instance.get() != &g);
            },
            10.0));
    });
}

TEST_F(GameManager, TheFailedPanelRestartsTheSameLevelOrGoesHome) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {{"FailRestartButton", "StuntLevel"}, {"FailHomeButton", "_MainMenu"}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.button);
        ProfileKeys::Coins.Set(0);
        GameManagerScript& g = Play(1, 6);
        g.ShowGameOver(LevelFailCause::Obstacle);
        Run(3.2);
        ASSERT_TRUE(Shown(g.FailedPanel));
        EXPECT_EQ(g.failReason->text(), "The car hit an obstacle.");
        ASSERT_TRUE(events->ClickByName(c.button));
        // Both outcomes must drop the old manager: the restart replaces it, and after going home
        // the instance is no longer g.
        EXPECT_TRUE(RunUntil(
            [&] {
                auto open = OpenScenes();
                return std::find(open.begin(), open.end(), c.scene) != open.end() &&
                       GameManagerScript::instance.get() != &g;
            },
            10.0));
        EXPECT_EQ(ProfileKeys::CurrentLevel.Get(), 6) << "a failed level is played again, not skipped";
        EXPECT_EQ(ProfileKeys::Coins.Get(), 0);
        // The static flags and the clock outlive a scene change, so the new manager has to reset
        // them or the restarted level would begin as already finished. A null instance skips these
        // checks.
        if (GameManagerScript* again = GameManagerScript::instance.get()) {
            Frames(1);
            EXPECT_FALSE(GameManagerScript::GameComplete);
            EXPECT_FALSE(again->rewardGranted());
            EXPECT_FLOAT_EQ(GameManagerScript::currentTime, GameManagerScript::kLevelSeconds);
        }
    });
}

TEST_F(GameManager, TheVideoOfferCountsDownAndFailsUnlessThePlayerRevives) {
    struct Case {
        const char* name;
        double reviveAt;  // seconds into the offer; negative: never
        bool fails;
    };
    const Case cases[] = {
        {"no video", -1, true}, {"video at 2 s", 2.0, false}, {"video at the last second", 5.5, false}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        GameManagerScript& g = Play(0, 3);
        g.ActiveVideoPanel();
        EXPECT_TRUE(Shown(g.ResetVideoPanel));
        EXPECT_EQ(g.VideoCountText->text(), "5");
        std::vector<std::string> counts{"5"};
        for (double t = 0; t < 6.5; t += kDt) {
            // True for just the one step that contains reviveAt, from t up to t + kDt, so the
            // revive is called once. A negative time never matches.
            if (c.reviveAt >= 0 && t <= c.reviveAt && t + kDt > c.reviveAt) g.ResetVehicleOnVideoWatched();
            Frames(1);
            // Only changes are recorded, which reduces hundreds of frames to the sequence the
            // player sees. The same list is expected in all cases, so the count goes on to 0 even
            // after a revive.
            if (counts.back() != g.VideoCountText->text()) counts.push_back(g.VideoCountText->text());
        }
        EXPECT_EQ(counts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
        EXPECT_FALSE(Shown(g.ResetVideoPanel));
        EXPECT_EQ(GameManagerScript::GameComplete, c.fails);
        EXPECT_EQ(LogCount("LevelFail_StuntMode_3"), c.fails ? 1 : 0);
    });
}

TEST_F(GameManager, ASecondVideoOfferStillFailsWhenThePlayerDoesNotReviveAgain) {
    GameManagerScript& g = Play(0, 3);
    g.ActiveVideoPanel();
    Run(1.0);
    // The first offer is revived after 1 s and the second opens at 3 s, before the first count
    // would have ended. A revive mark left over from the first would wrongly save the player here.
    g.ResetVehicleOnVideoWatched();
    Run(2.0);
    // A second offer while the first count still runs: the first revive does not carry over.
    g.ActiveVideoPanel();
    Run(6.5);
    EXPECT_TRUE(GameManagerScript::GameComplete);
    EXPECT_EQ(g.failCause, LevelFailCause::Fell);
    EXPECT_EQ(LogCount("LevelFail_StuntMode_3"), 1) << "the older count ended with the new offer";
}

TEST_F(GameManager, PausingStopsTheGameAndSilencesItUntilResumed) {
    // A volume other than full shows that resuming brings back the stored setting and does not
    // simply reset to 1.
    Prefs::SetFloat("SoundVol", 0.7f);
    GameManagerScript& g = Play(1, 2);
    ASSERT_TRUE(events->ClickByName("PauseButton"));
    EXPECT_TRUE(Shown(g.PauseDialouge));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    const float left = GameManagerScript::currentTime;
    Run(3.0);
    // The clock must not move during 3 s of running while paused.
    EXPECT_FLOAT_EQ(GameManagerScript::currentTime, left);
    ASSERT_TRUE(events->ClickByName("ResumeButton"));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}
