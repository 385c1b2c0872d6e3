// The daily-rewards service: which day each date claims, what its record keeps
// across restarts, what a damaged or unwritable record gives, and who hears a claim.
#include "engine/sdk/DailyRewards.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::DailyRewards;
using std::chrono::year_month_day;

// The year and month are fixed, so the tests can write dates as plain day numbers and do not
// depend on the real date.
year_month_day Dec(unsigned d) {
    return year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{d}};
}

// DailyRewards keeps its state for the whole process, so the fixture supplies everything it
// depends on: a record file in a temporary folder, a clock that reads `today`, and a claim handler
// registered under the fixture's address.
class DailyRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetQuiet(true);
        engine::Debug::ClearCaptured();
        // Restart comes before the handler is added, because its Reset starts the service from
        // nothing.
        Restart();
        DailyRewards::AddClaimHandler(this, [this](int day) { heard.push_back(day); });
    }
    void TearDown() override {
        // The clock and the handler both capture this fixture, so they must be dropped before it
        // is destroyed.
        DailyRewards::Reset();
        engine::Debug::SetQuiet(false);
    }

    // As a new run of the game: nothing in memory, the same record file.
    void Restart() {
        DailyRewards::Reset();
        DailyRewards::SetRecordFile(record);
        // The clock reads `today` when it is called, so assigning that field is enough to move the
        // date. Restart adds no handler; a test that claims afterwards adds one, since a claim
        // without a listener returns 0.
        DailyRewards::SetClock([this] { return today; });
    }
    // Claims on `date`; the day claimed, or 0.
    int ClaimOn(year_month_day date) {
        today = date;
        return DailyRewards::ClaimToday();
    }
    // The old content is truncated, and the stream closes at the end of the statement, so the
    // bytes are in place for the next read.
    void WriteRecord(const std::string& bytes) { std::ofstream(record, std::ios::binary) << bytes; }

    testkit::TempFolder folder{"daily-rewards"};
    // Built from folder, so it must stay declared after it.
    std::filesystem::path record = folder / DailyRewards::kRecordName;
    year_month_day today = Dec(1);
    std::vector<int> heard;
};

TEST_F(DailyRewardsTest, EachDateClaimsItsDayOfTheCycle) {
    struct Claim {
        unsigned date;  // of December
        int day;        // claimed, 0 for none
    };
    struct Case {
        const char* name;
        std::vector<Claim> claims;
    };
    // A claim continues the cycle when it falls on the day after the stored date. In the third
    // case 3 December gives day 3, but 5 December is two days later and gives 1. In the last case
    // the refused claims on the 8th and 9th leave the stored 10th alone, so the 11th still follows
    // it and gives day 2.
    const std::vector<Case> cases = {
        {"seven days in a row, then the cycle starts again",
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 1}, {9, 2}}},
        {"the same date twice", {{1, 1}, {1, 0}, {2, 2}, {2, 0}}},
        {"a missed day starts again at 1", {{1, 1}, {2, 2}, {3, 3}, {5, 1}, {6, 2}}},
        {"a missed week starts again at 1", {{1, 1}, {20, 1}}},
        {"a clock moved back claims nothing until the stored date has passed",
         {{10, 1}, {8, 0}, {9, 0}, {10, 0}, {11, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both steps are needed: clearing the folder removes the last case's record, and Restart
        // forgets what is in memory.
        folder.Clear();
        Restart();
        DailyRewards::AddClaimHandler(this, [this](int day) { heard.push_back(day); });
        heard.clear();
        std::vector<int> expectHeard;
        for (const Claim& claim : c.claims) {
            EXPECT_EQ(ClaimOn(Dec(claim.date)), claim.day) << "on the " << claim.date << "th";
            // A refused claim returns 0 and must not reach the handler, so it adds nothing to the
            // expected list.
            if (claim.day) expectHeard.push_back(claim.day);
        }
        EXPECT_EQ(heard, expectHeard) << "the event carries each claimed day once";
    }
}

TEST_F(DailyRewardsTest, TodayTellsWhatThePageShows) {
    struct Case {
        const char* name;
        std::vector<unsigned> claimed;  // dates claimed before
        unsigned today;
        DailyRewards::Status expect;
    };
    // The expected values are day, claimable, claimedInCycle and clockBehind. When a claim is
    // open, day is the one it would give; otherwise it is the last one claimed. After seven claims
    // the next day is 1 and the count is back to 0. With claims on the 5th and 6th and the clock
    // at the 4th, day stays 2 and clockBehind is set.
    const std::vector<Case> cases = {
        {"a new player", {}, 1, {1, true, 0, false}},
        {"claimed today", {1, 2}, 2, {2, false, 2, false}},
        {"the next day", {1, 2}, 3, {3, true, 2, false}},
        {"after a full week", {1, 2, 3, 4, 5, 6, 7}, 8, {1, true, 0, false}},
        {"after a missed day", {1, 2}, 4, {1, true, 0, false}},
        {"the clock behind the last claim", {5, 6}, 4, {2, false, 2, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Clear();
        Restart();
        // The handler does nothing, but without one the claims below would return 0.
        DailyRewards::AddClaimHandler(this, [](int) {});
        for (unsigned d : c.claimed) ASSERT_GT(ClaimOn(Dec(d)), 0);
        today = Dec(c.today);
        const DailyRewards::Status s = DailyRewards::Today();
        EXPECT_EQ(s.day, c.expect.day);
        EXPECT_EQ(s.claimable, c.expect.claimable);
        EXPECT_EQ(s.claimedInCycle, c.expect.claimedInCycle);
        EXPECT_EQ(s.clockBehind, c.expect.clockBehind);
    }
}

TEST_F(DailyRewardsTest, TheRecordSurvivesARestart) {
    ASSERT_EQ(ClaimOn(Dec(1)), 1);
    ASSERT_EQ(ClaimOn(Dec(2)), 2);
    Restart();
    DailyRewards::AddClaimHandler(this, [](int) {});
    EXPECT_EQ(ClaimOn(Dec(2)), 0) << "the day claimed before the restart stays claimed";
    // Day 3 follows from the date and day stored before the restart; a lost record would give 1.
    EXPECT_EQ(ClaimOn(Dec(3)), 3);
}

TEST_F(DailyRewardsTest, ADamagedRecordCountsAsNoClaimsYet) {
    // Valid days run from 1 to 7. The huge day is 2^32 + 3, which becomes a believable 3 if it is
    // cut to 32 bits before the range check.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"lastClaimDate\": \"2026-12-0"},
        {"not an object", "[1, 2]"},
        {"no day", "{\"lastClaimDate\":\"2026-12-01\"}"},
        {"day as text", "{\"lastClaimDate\":\"2026-12-01\",\"lastClaimDay\":\"3\"}"},
        {"no such date", "{\"lastClaimDate\":\"2026-02-30\",\"lastClaimDay\":3}"},
        {"date with a tail", "{\"lastClaimDate\":\"2026-12-01x\",\"lastClaimDay\":3}"},
        {"day 0", "{\"lastClaimDate\":\"2026-12-01\",\"lastClaimDay\":0}"},
        {"day 8", "{\"lastClaimDate\":\"2026-12-01\",\"lastClaimDay\":8}"},
        {"a huge day", "{\"lastClaimDate\":\"2026-12-01\",\"lastClaimDay\":4294967299}"},
        {"far too large", std::string(100000, ' ') + "{}"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteRecord(bytes);
        Restart();
        DailyRewards::AddClaimHandler(this, [](int) {});
        // Cleared after Restart, so the message checked below has to come from this case's Today()
        // call.
        engine::Debug::ClearCaptured();
        today = Dec(2);
        const DailyRewards::Status s = DailyRewards::Today();
        EXPECT_TRUE(s.claimable);
        // A record wrongly accepted as 1 December, day 3, would give day 4 here.
        EXPECT_EQ(s.day, 1);
        EXPECT_TRUE(engine::Debug::Contains("is damaged")) << "the damage is logged";
        EXPECT_EQ(ClaimOn(Dec(2)), 1);
        // Forgetting the claim in memory makes the next answer depend on what was written to disk.
        Restart();
        today = Dec(2);
        EXPECT_FALSE(DailyRewards::Today().claimable) << "the claim replaced the damaged record";
    }
}

TEST_F(DailyRewardsTest, AnUnwritableRecordStillHoldsTheClaimForThisRun) {
    // A regular file where the record's folder should be: every write fails.
    std::ofstream(folder / "blocked") << "x";
    DailyRewards::SetRecordFile(folder / "blocked" / DailyRewards::kRecordName);
    EXPECT_EQ(ClaimOn(Dec(1)), 1);
    EXPECT_TRUE(engine::Debug::Contains("could not write"));
    EXPECT_EQ(ClaimOn(Dec(1)), 0) << "no second claim on the same date";
}

TEST_F(DailyRewardsTest, AClaimNobodyHearsIsNotTaken) {
    // Removes the handler added in SetUp, which leaves no listener at all.
    DailyRewards::RemoveClaimHandler(this);
    EXPECT_EQ(ClaimOn(Dec(1)), 0);
    EXPECT_TRUE(DailyRewards::Today().claimable) << "the prize waits for a listener";
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(DailyRewardsTest, HandlersAreAddedReplacedAndRemovedByOwner) {
    int a = 0, b = 0, replaced = 0;
    // Only the addresses of these two matter: they serve as owner keys.
    int ownerA = 0, ownerB = 0;
    DailyRewards::AddClaimHandler(&ownerA, [&](int) { ++replaced; });
    DailyRewards::AddClaimHandler(&ownerA, [&](int) { ++a; });  // replaces the first
    // Removes itself and the other while the event is raised: both still hear this claim.
    DailyRewards::AddClaimHandler(&ownerB, [&](int) {
        ++b;
        DailyRewards::RemoveClaimHandler(&ownerB);
        DailyRewards::RemoveClaimHandler(&ownerA);
    });
    // One handler removes itself while it is running, so raising the event must not depend on the
    // live handler list. The result has to be the same whichever of the two runs first.
    ASSERT_EQ(ClaimOn(Dec(1)), 1);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The fixture's own handler is still registered, so this claim has a listener and succeeds.
    ASSERT_EQ(ClaimOn(Dec(2)), 2);
    EXPECT_EQ(a, 1) << "removed handlers hear no later claim";
    EXPECT_EQ(b, 1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

}  // namespace
