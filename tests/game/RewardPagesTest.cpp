// The menu's reward pages as the player uses them: the real page builders on a
// menu canvas with the main menu controller listening, buttons tapped by name,
// the profile read back.
#include <array>
#include <string>

#include "GameFixture.h"
#include "content/game/MenuPages.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/AchievementsManager.h"
#include "game/menu/MainMenu.h"
#include "game/menu/VehicleSelection.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using std::chrono::year_month_day;

// Only the day of the month varies between cases. year_month_day does not check what it is given,
// so d has to stay within 1 to 31 for the date to exist.
year_month_day Dec(unsigned d) {
    return year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{d}};
}

// Both pages share one canvas with a live MainMenu beside them. The daily record lies in a
// temporary folder and the date comes from `today`, so a test moves to another date by assigning
// that field.
class RewardPages : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::DailyRewards::Reset();
        engine::DailyRewards::SetRecordFile(folder / engine::DailyRewards::kRecordName);
        // The lambda reads `today` through the fixture at each call, so a new date takes effect
        // without setting the clock again. It holds `this`, so nothing may ask for the date once
        // the fixture is gone.
        engine::DailyRewards::SetClock([this] { return today; });
        content::CreatePersistentServices();
        // Zeroed here as well as in the member initialisers, so that a SetUp run again on the same
        // object counts from 0. EachDayPaysItsPrize expects exactly one header refresh in each of
        // its cases.
        backs = headerRefreshes = 0;
        menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
        canvas = engine::UiFactory::CreateCanvas("MainMenuCanvas")->gameObject();
        content::MenuPageHooks hooks;
        // The hooks only count. Closing a page therefore brings up no other page here, and a test
        // reads the number of calls instead.
        hooks.backToMain = [this] { ++backs; };
        hooks.refreshHeader = [this] { ++headerRefreshes; };
        achievementsPage = content::BuildAchievementsPage(canvas, hooks);
        dailyPage = content::BuildDailyRewardsPage(canvas, hooks);
    }
    void TearDown() override {
        // The daily rewards are reset before the folder is cleared, because their record file lies
        // in that folder.
        engine::DailyRewards::Reset();
        folder.Clear();
        GameFixture::TearDown();
    }

    // False covers a missing object, an inactive one and an active one below an inactive parent,
    // so a false result does not tell which of these it was.
    static bool Shown(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    static int Coins() { return ProfileKeys::Coins.Get(); }
    // Switching the page off first gives it a real activation even when it is already open. The
    // frame that follows lets it bring itself up to date before a test reads it.
    void Open(GameObject* page) {
        page->SetActive(false);
        page->SetActive(true);
        Frames(1);
    }
    // The day's card and its claimed mark.
    static GameObject* DayCard(int day) { return GameObject::Find("Day" + std::to_string(day)); }
    // The in-hierarchy state is read, so the page has to be open: on a closed page a mark reads as
    // off even for a claimed day. The lookups are not checked, so the day must have a card, 1 to
    // 7.
    static bool DayMarked(int day) {
        GameObject* mark = DayCard(day)->transform()->Find("ClaimedMark")->gameObject();
        return mark->activeInHierarchy();
    }

    testkit::TempFolder folder{"reward-pages"};
    // SetUp does not put this back to the 10th. A test that runs several cases on one fixture sets
    // the date itself, as ClaimThrough does.
    year_month_day today = Dec(10);
    engine::EventSystem* events = nullptr;
    MainMenu* menu = nullptr;
    GameObject* canvas = nullptr;
    GameObject* achievementsPage = nullptr;
    GameObject* dailyPage = nullptr;
    int backs = 0, headerRefreshes = 0;
};

// Claims today's prize through the page after claiming the days before it on
// the dates before, so that today is `day` of the cycle.
class DailyPage : public RewardPages {
protected:
    // For day 3 the loop claims day 1 on the 1st and day 2 on the 2nd, then the button is tapped
    // on the 3rd. Day 1 skips the loop. A failed ASSERT leaves only this helper, so the calling
    // test still goes on to its own checks.
    void ClaimThrough(int day) {
        // The days before are claimed with the menu away, so they pay nothing.
        menu->gameObject()->SetActive(false);
        // A claim needs a listener, and the menu that normally listens is switched off here. The
        // empty handler takes its place, so the day is recorded and nothing is paid.
        engine::DailyRewards::AddClaimHandler(this, [](int) {});
        for (int d = 1; d < day; ++d) {
            today = Dec(static_cast<unsigned>(d));
            ASSERT_EQ(engine::DailyRewards::ClaimToday(), d);
        }
        // Removed before the menu returns, so that the menu alone answers the claim made through
        // the page.
        engine::DailyRewards::RemoveClaimHandler(this);
        menu->gameObject()->SetActive(true);
        today = Dec(static_cast<unsigned>(day));
        Open(dailyPage);
        ASSERT_TRUE(Shown("ClaimDailyRewardButton"));
        // Taken right before the tap, so Coins() - before is exactly what this one claim and any
        // later doubling paid.
        before = Coins();
        ASSERT_TRUE(events->ClickByName("ClaimDailyRewardButton"));
        Frames(1);
    }
    int before = 0;
};

TEST_F(DailyPage, EachDayPaysItsPrize) {
    struct Case {
        int day;
        int coins;    // paid
        int vehicle;  // unlocked, -1 for none
    };
    const Case cases[] = {{1, 1000, -1}, {2, 0, 3},      {3, 3000, -1}, {4, 5000, -1},
                          {5, 0, 5},     {6, 10000, -1}, {7, 0, 10}};
    // Checking all three vehicles also proves that the earlier days were claimed without pay: on
    // day 3 the balance rises by 3000 while vehicle 3, the prize of day 2, stays locked.
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        ClaimThrough(c.day);
        EXPECT_EQ(Coins() - before, c.coins);
        for (int v : {3, 5, 10}) EXPECT_EQ(ProfileKeys::VehicleOwned.Get(v), v == c.vehicle ? 1 : 0) << v;
        EXPECT_TRUE(engine::Debug::Contains("Day.... : " + std::to_string(c.day)));
        // The doubling offer follows a coin prize only.
        EXPECT_EQ(Shown("DoubleRewardButton"), c.coins > 0);
        // A hidden button can still be interactable, so the vehicle days check the flag as well as
        // the visibility.
        if (c.vehicle >= 0) {
            EXPECT_FALSE(menu->doubleRewardBtn->interactable);
        }
        EXPECT_FALSE(Shown("ClaimDailyRewardButton")) << "one claim a day";
        // On day 3 marks 1 to 3 are on and 4 to 7 off. After day 7 all seven stay on, so the cycle
        // does not start over at the claim itself.
        for (int d = 1; d <= 7; ++d) EXPECT_EQ(DayMarked(d), d <= c.day) << "day " << d << "'s mark";
        EXPECT_EQ(headerRefreshes, 1);
    });
}

TEST_F(DailyPage, ACoinPrizeDoublesOnceForOneVideo) {
    ClaimThrough(6);
    ASSERT_EQ(Coins() - before, 10000);
    // The log is emptied so that the message looked for below can only come from this tap.
    engine::Debug::ClearCaptured();
    ASSERT_TRUE(events->ClickByName("DoubleRewardButton"));
    EXPECT_TRUE(engine::Debug::Contains("No_Rewarded_Ad_Avaliable"));
    EXPECT_EQ(Data_Vey::AdType, 9) << "the doubling video's purpose";
    EXPECT_EQ(Coins() - before, 10000) << "a video that does not play pays nothing";
    EXPECT_TRUE(Shown("DoubleRewardButton")) << "and the offer stays";

    // Called directly because no video plays in the test. The 10000 of day 6 is paid a second
    // time, which makes 20000, and the repeated call below must leave that alone.
    menu->DoubleDailyReward();  // the video's completion
    EXPECT_EQ(Coins() - before, 20000);
    EXPECT_FALSE(Shown("DoubleRewardButton"));
    menu->DoubleDailyReward();  // reported twice
    EXPECT_EQ(Coins() - before, 20000) << "a prize doubles once";
}

TEST_F(DailyPage, AVehicleDayKeepsTheDoublingAmountAndAnUnknownDayGrantsNothing) {
    ClaimThrough(1);
    ASSERT_EQ(menu->coinsToAdd, 1000);
    // Calling the handler directly goes round the daily record, so any day number can be tried.
    // The vehicle prize leaves coinsToAdd at 1000, so that amount does not tell whether a doubling
    // is on offer; the button's interactable flag does.
    menu->OnClaimPrizeDailyRewards(2);
    EXPECT_EQ(ProfileKeys::VehicleOwned.Get(3), 1);
    EXPECT_EQ(menu->coinsToAdd, 1000);
    EXPECT_FALSE(menu->doubleRewardBtn->interactable);
    const int coins = Coins();
    // 0 and 8 lie just outside the two ends of the cycle, and -1 is a negative day. Each must
    // leave both the balance and the doubling amount as they were.
    for (int day : {0, 8, -1}) menu->OnClaimPrizeDailyRewards(day);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(menu->coinsToAdd, 1000);
}

TEST_F(DailyPage, AClaimedDayOffersTheDoublingThenComeBackAndTheNextDateTheNextDay) {
    ClaimThrough(1);
    Open(dailyPage);
    EXPECT_FALSE(Shown("ClaimDailyRewardButton"));
    const auto* status = GameObject::Find("DailyStatus")->GetComponent<engine::Text>();
    EXPECT_NE(status->text().find("double your 1000 coins"), std::string::npos) << status->text();
    menu->DoubleDailyReward();
    // The page is not opened again here. It has to replace its status text by itself within 1.1
    // seconds of running.
    Run(1.1);
    EXPECT_NE(status->text().find("tomorrow"), std::string::npos) << status->text();
    today = Dec(2);
    Run(1.1);  // the open page follows the date
    EXPECT_TRUE(Shown("ClaimDailyRewardButton"));
    EXPECT_EQ(GameObject::Find("ClaimDailyRewardButton")->GetComponentInChildren<engine::Text>()->text(),
              "Claim day 2");
}

TEST_F(DailyPage, AVehicleDayWithTheGarageUpUnlocksItThereToo) {
    GameObject* garagePage = content::BuildGaragePage(canvas, {});
    // Opened once so that VehicleSelection::instance is set, then hidden again. The claim
    // therefore has to reach a garage that exists but is not on screen.
    Open(garagePage);
    garagePage->SetActive(false);
    VehicleSelection* garage = VehicleSelection::instance.get();
    ASSERT_NE(garage, nullptr);
    ASSERT_FALSE(garage->Unlocked(5));
    ClaimThrough(5);
    EXPECT_TRUE(garage->Unlocked(5)) << "the garage's own list follows";
    EXPECT_EQ(ProfileKeys::VehicleOwned.Get(5), 1);
}

// The tap itself lands, so ClickByName returns true, but nobody listens for the prize. The day
// must not be used up, or the player would lose it unpaid.
TEST_F(DailyPage, WithoutTheMenuListeningNothingIsClaimed) {
    menu->gameObject()->SetActive(false);
    Open(dailyPage);
    ASSERT_TRUE(events->ClickByName("ClaimDailyRewardButton"));
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Shown("ClaimDailyRewardButton")) << "the prize waits for the menu";
}

// The counter is shared by both pages, so it reaches 2 when each close button has reported once.
TEST_F(RewardPages, EveryPageClosesToTheMainPage) {
    for (GameObject* page : {achievementsPage, dailyPage}) {
        Open(page);
        ASSERT_TRUE(
            events->ClickByName(page == dailyPage ? "DailyRewardsCloseButton" : "AchievementsCloseButton"));
    }
    EXPECT_EQ(backs, 2);
}

class AchievementsPage : public RewardPages {
protected:
    void SetUp() override {
        RewardPages::SetUp();
        badge = GameObject::Create("AchievementsBadge");
        // There is no main page in this fixture, so a bare object takes the place of its badge and
        // its active flag shows what the manager decided.
        AchievementsManager::instance->notification = badge;
    }
    // A part of entry i's card.
    static GameObject* CardChild(int i, const std::string& name) {
        return GameObject::Find("Achievement" + std::to_string(i))->transform()->Find(name)->gameObject();
    }
    // The coins entry i shows on its card.
    static int ShownReward(int i) {
        // std::stoi throws when the label does not begin with a number, so an empty amount ends
        // the test with an exception and not with a reward of 0.
        return std::stoi(CardChild(i, "Reward")
                             ->transform()
                             ->Find("Amount")
                             ->gameObject()
                             ->GetComponent<engine::Text>()
                             ->text());
    }
    static bool ClaimShown(int i) { return Shown("ClaimAchievement" + std::to_string(i) + "Button"); }
    GameObject* badge = nullptr;
};

TEST_F(AchievementsPage, EntriesShowTheirStateAndPayTheirShownRewardOnce) {
    struct Case {
        const char* name;
        // Empty braces fill the array with zeros, so a row names only the flags it needs.
        std::array<int, 7> available, claimed;
        int claim;     // the entry tapped
        bool pays;     // whether that tap pays the entry's shown reward
        bool badgeOn;  // on opening the page
    };
    const Case cases[] = {
        {"a new player", {}, {}, -1, false, false},
        {"one available", {0, 0, 0, 1, 0, 0, 0}, {}, 3, true, true},
        {"each entry pays its own reward", {0, 0, 0, 0, 0, 0, 1}, {}, 6, true, true},
        {"claimed and marked available again", {0, 0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, 2, false, false},
        {"available holds only as 1", {0, 2, 0, 0, 0, 0, 0}, {}, 1, false, false},
    };
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 7; ++i) {
            ProfileKeys::AchievementAvailable.Set(i, c.available[i]);
            ProfileKeys::AchievementClaimed.Set(i, c.claimed[i]);
        }
        Open(achievementsPage);
        EXPECT_EQ(badge->activeSelf(), c.badgeOn);
        EXPECT_EQ(AchievementsManager::AnyClaimable(), c.badgeOn);
        for (int i = 0; i < 7; ++i) {
            // Exactly one of the claim button, the Claimed part and the NotYet part shows for an
            // entry. With available 1 and claimed 1 the entry counts as claimed; with available 2
            // and claimed 0 it counts as not yet reached.
            const bool claimable = c.claimed[i] == 0 && c.available[i] == 1;
            EXPECT_EQ(ClaimShown(i), claimable) << i;
            EXPECT_EQ(CardChild(i, "Claimed")->activeInHierarchy(), c.claimed[i] != 0) << i;
            EXPECT_EQ(CardChild(i, "NotYet")->activeInHierarchy(), c.claimed[i] == 0 && !claimable) << i;
        }
        // This return leaves only the lambda, so the remaining cases still run.
        if (c.claim < 0) return;
        const int coins = Coins();
        if (c.pays) {
            ASSERT_TRUE(events->ClickByName("ClaimAchievement" + std::to_string(c.claim) + "Button"));
        }
        // After a paying tap this call must add nothing, so the difference below is one reward and
        // not two. In the other cases it shows that the manager itself refuses, and not just the
        // missing button.
        AchievementsManager::instance->ClaimAchievement(c.claim);  // a second claim, or one with no button
        EXPECT_EQ(Coins() - coins, c.pays ? ShownReward(c.claim) : 0);
        EXPECT_EQ(ProfileKeys::AchievementClaimed.Get(c.claim), c.pays || c.claimed[c.claim] ? 1 : 0);
        Open(achievementsPage);
        EXPECT_FALSE(ClaimShown(c.claim)) << "a claimed entry never offers its claim again";
    });
}

TEST_F(AchievementsPage, PendingEntriesShowHowFarTheyHaveCome) {
    struct Case {
        const char* name;
        int delivered, seconds, earnings;
        std::array<const char*, 7> shown;
    };
    // Seconds become whole minutes, rounded down: 659 s is 10 min, shown as 10/10 and 10/20.
    // Values stop at the goal, so 40 deliveries read 10/10 and 15/15, and 9000 s, which is 150
    // min, reads 20/20. Entries 2 and 6 have no count to show.
    const Case cases[] = {
        {"a new player", 0, 0, 0, {"0/10", "0/10 min", "Not yet", "0/20 min", "0/15", "0/5000", "Not yet"}},
        {"on the way",
         7,
         659,
         3000,
         {"7/10", "10/10 min", "Not yet", "10/20 min", "7/15", "3000/5000", "Not yet"}},
        {"past the goal",
         40,
         9000,
         99000,
         {"10/10", "10/10 min", "Not yet", "20/20 min", "15/15", "5000/5000", "Not yet"}},
    };
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE(c.name);
        ProfileKeys::CustomerDrop.Set(c.delivered);
        ProfileKeys::GameTime.Set(c.seconds);
        ProfileKeys::GameEarnings.Set(c.earnings);
        Open(achievementsPage);
        // Only the text is checked, not whether the NotYet part is visible.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(CardChild(i, "NotYet")
                          ->transform()
                          ->Find("Text")
                          ->gameObject()
                          ->GetComponent<engine::Text>()
                          ->text(),
                      c.shown[static_cast<size_t>(i)])
                << i;
    });
}

// The badge is worked out when the page opens, and a claim simply hides it. Between a claim and
// the next opening it can therefore be off while AnyClaimable is still true.
TEST_F(AchievementsPage, ClaimingOneHidesTheBadgeUntilThePageOpensAgain) {
    ProfileKeys::AchievementAvailable.Set(0, 1);
    ProfileKeys::AchievementAvailable.Set(4, 1);
    Open(achievementsPage);
    ASSERT_TRUE(badge->activeSelf());
    ASSERT_TRUE(events->ClickByName("ClaimAchievement0Button"));
    EXPECT_FALSE(badge->activeSelf()) << "hidden at the claim, though entry 4 remains";
    EXPECT_TRUE(AchievementsManager::AnyClaimable());
    Open(achievementsPage);
    EXPECT_TRUE(badge->activeSelf());
    ASSERT_TRUE(events->ClickByName("ClaimAchievement4Button"));
    Open(achievementsPage);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(AchievementsManager::AnyClaimable());
}

TEST_F(AchievementsPage, EveryCardShowsWhatItPaysWithinTheContentRange) {
    Open(achievementsPage);
    for (int i = 0; i < AchievementsManager::kCount; ++i) {
        const Achievements& entry = AchievementsManager::instance->achievements[static_cast<size_t>(i)];
        EXPECT_EQ(entry.reward, ShownReward(i)) << i;
        EXPECT_GE(entry.reward, 500) << i;
        EXPECT_LE(entry.reward, 3000) << i;
    }
    const int coins = Coins();
    // -1 lies before the list, 7 is the first index past its seven entries and 1000 is far
    // outside, so the index has to be checked at both ends.
    for (int i : {-1, 7, 1000}) AchievementsManager::instance->ClaimAchievement(i);
    EXPECT_EQ(Coins(), coins) << "no entry, no coins";
}

}  // namespace
namespace {

// The reward pages in the real menu scene, reached from its main page.
class RewardsInTheMenu : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::DailyRewards::Reset();
        engine::DailyRewards::SetRecordFile(folder / engine::DailyRewards::kRecordName);
        // The date stays fixed, so loading the menu a second time is still the same day for the
        // daily prize.
        engine::DailyRewards::SetClock([] { return Dec(10); });
        content::CreatePersistentServices();
        ProfileKeys::PrivacyPolicy.Set(1);
    }
    void TearDown() override {
        engine::DailyRewards::Reset();
        GameFixture::TearDown();
    }
    void OpenMenu() {
        // Each call loads the scene anew, which is how the tests leave the menu and return to it.
        // Objects found before the call must be looked up again, as BadgeShown does.
        game->scenes().LoadSceneNow("MainMenu");
        Frames(2);
    }
    void Click(const std::string& name) {
        // A failed tap ends only this helper; the test carries on, and the button's name in the
        // message tells which step went wrong.
        ASSERT_TRUE(events->ClickByName(name)) << name;
        Frames(1);
    }
    static bool BadgeShown() {
        GameObject* badge = GameObject::Find("AchievementsNotification");
        return badge && badge->activeInHierarchy();
    }

    testkit::TempFolder folder{"rewards-in-the-menu"};
    engine::EventSystem* events = nullptr;
};

TEST_F(RewardsInTheMenu, TheBadgeOnTheMainPageFollowsWhatCanBeClaimed) {
    OpenMenu();
    EXPECT_FALSE(BadgeShown()) << "nothing to claim";
    // The flags change while the menu is up, and the scene is then loaded again so that the badge
    // is worked out from them.
    ProfileKeys::AchievementAvailable.Set(1, 1);
    ProfileKeys::AchievementAvailable.Set(3, 1);
    OpenMenu();  // back from a ride
    EXPECT_TRUE(BadgeShown());
    Click("AchievementsButton");
    Click("ClaimAchievement1Button");
    EXPECT_EQ(ProfileKeys::Coins.Get(), 500);
    Click("AchievementsCloseButton");
    EXPECT_FALSE(BadgeShown()) << "a claim hides the badge until the page opens again";
    Click("AchievementsButton");
    Click("AchievementsCloseButton");
    EXPECT_TRUE(BadgeShown()) << "achievement 3 is still to claim";
}

TEST_F(RewardsInTheMenu, TheDailyPrizeIsClaimedOnceFromTheMainPage) {
    OpenMenu();
    Click("DailyRewardsButton");
    Click("ClaimDailyRewardButton");
    // A fresh record starts at day 1 of the cycle whatever the date, so the 10th of December pays
    // the first prize of 1000.
    EXPECT_EQ(ProfileKeys::Coins.Get(), 1000);
    GameObject* balance =
        GameObject::Find("DailyRewardsPageCoins")->transform()->Find("Balance")->gameObject();
    EXPECT_EQ(balance->GetComponent<engine::Text>()->text(), "1000") << "the page shows the balance itself";
    OpenMenu();  // the menu again, the same date
    Click("DailyRewardsButton");
    // False means there was no button to tap, so the refusal comes from the page and not from a
    // tap without effect.
    EXPECT_FALSE(events->ClickByName("ClaimDailyRewardButton"));
    EXPECT_EQ(ProfileKeys::Coins.Get(), 1000);
}

}  // namespace
