// The built-in driver plays taxi rides end to end in the day city: in free
// mode and in career mode a long headless run finishes several rides, and the
// data folder holds what each delivery leaves behind (coins, the delivery
// count, experience and the Complete progression events). Started at the
// splash on a new profile it taps its way into free mode and delivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/PrefsStore.h"
#include "game/levels/LevelCounts.h"

#include "TaxiRun.h"

namespace fs = std::filesystem;
using e2e::RunTaxi;
using e2e::TempDir;

using e2e::CompleteEvents;
using e2e::Delivered;
using e2e::Ride;
using e2e::Rides;

// The sanitizer build runs the game several times slower: it plays a shorter
// stretch, long enough for a ride in each mode, to check the ride loop's memory
// use; the release build plays the full fifteen minutes.
#ifdef TAXI_SANITIZED
constexpr const char* kGameSeconds = "300";
constexpr size_t kMinRides = 1;
#else
constexpr const char* kGameSeconds = "900";
constexpr size_t kMinRides = 3;
#endif

struct PlayMode {
    int mode;
    const char* name;
};
std::string ModeName(const ::testing::TestParamInfo<PlayMode>& info) { return info.param.name; }

// One entry per mode, so that the long runs go side by side.
class Autoplay : public ::testing::TestWithParam<PlayMode> {};

TEST_P(Autoplay, FinishesSeveralRides) {
    const PlayMode& c = GetParam();
    TempDir d;
    const std::string dir = d.path().string();
    ASSERT_EQ(RunTaxi({"profile", "set", "Mode", "int", std::to_string(c.mode), "--data-dir", dir},
                      d.path() / "set.txt"),
              0);
    const fs::path log = d.path() / "out.txt";
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--autoplay", "--seconds", kGameSeconds,
                       "--data-dir", dir},
                      log),
              0);

    const std::vector<Ride> all = Rides(log);
    // Failed rides (career rides run against a tight clock) are numbered with
    // the rest and the play goes on after them.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].number, static_cast<int>(i) + 1) << "see " << log;
        EXPECT_NE(all[i].failure, "unknown") << "the cause is read off the failed screen";
    }
    const std::vector<Ride> rides = Delivered(all);
    ASSERT_GE(rides.size(), kMinRides) << "see " << log;
    long fares = 0;
    for (const Ride& r : rides) {
        EXPECT_GE(r.fare, 0);
        EXPECT_GT(r.distance, 60) << "a ride goes across town";
        fares += r.fare;
    }
    // Every delivery is counted, paid and rewarded with experience and its Complete event.
    engine::PrefsStore profile(d.path() / "profile.db");
    const int drops = profile.GetInt("CustomerDrop");
    EXPECT_GE(drops, static_cast<int>(rides.size()));
    EXPECT_LE(drops, static_cast<int>(rides.size()) + 1);  // one more may complete as the run ends
    EXPECT_GE(profile.GetInt("Coins"), fares / 2);         // fares less the odd fine, refill or repair
    EXPECT_GE(profile.GetInt("Total_XP"), 100 * static_cast<int>(rides.size()));
    EXPECT_EQ(CompleteEvents(d.path(), c.name), drops);
}

INSTANTIATE_TEST_SUITE_P(Modes, Autoplay,
                         ::testing::Values(PlayMode{0, "FreeMode"}, PlayMode{1, "CareerMode"}), ModeName);

// Opened straight from the menus (the loading-screen path) the gameplay adds the
// chosen city under itself: career customers wait at the city's pick points and
// a taxi level starts on the city's road, so the driver delivers in both modes.
class AutoplayInTheGamePlayOnItsOwn : public ::testing::TestWithParam<PlayMode> {};

TEST_P(AutoplayInTheGamePlayOnItsOwn, Delivers) {
    const PlayMode& c = GetParam();
    TempDir d;
    const std::string dir = d.path().string();
    ASSERT_EQ(RunTaxi({"profile", "set", "Mode", "int", std::to_string(c.mode), "--data-dir", dir},
                      d.path() / "set.txt"),
              0);
    const fs::path log = d.path() / "out.txt";
    ASSERT_EQ(
        RunTaxi({"--headless", "--scene", "_GamePlay", "--autoplay", "--seconds", "300", "--data-dir", dir},
                log),
        0);
    const std::vector<Ride> rides = Delivered(Rides(log));
    ASSERT_GE(rides.size(), 1u) << "see " << log;
    EXPECT_GT(rides.front().distance, 60);
    EXPECT_GE(CompleteEvents(d.path(), c.name), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoplayInTheGamePlayOnItsOwn,
                         ::testing::Values(PlayMode{1, "CareerMode"}, PlayMode{2, "LevelMode"}), ModeName);

TEST(AutoplayFromTheSplash, ANewProfileTapsIntoFreeModeAndDelivers) {
    TempDir d;
    const fs::path log = d.path() / "out.txt";
    ASSERT_EQ(RunTaxi({"--headless", "--autoplay", "--seconds", "300", "--data-dir", d.path().string()}, log),
              0);
    EXPECT_GE(Delivered(Rides(log)).size(), 1u) << "see " << log;
    engine::PrefsStore profile(d.path() / "profile.db");
    EXPECT_EQ(profile.GetInt("Mode", -1), 0);
    EXPECT_GE(CompleteEvents(d.path(), "FreeMode"), 1);
}

// In the taxi level mode each delivery ends its level: it opens the next one
// and the complete screen's Next plays it, so the driver goes up the levels.
TEST(AutoplayThroughTheTaxiLevels, EachDeliveryOpensAndPlaysTheNextLevel) {
    TempDir d;
    const std::string dir = d.path().string();
    ASSERT_EQ(RunTaxi({"profile", "set", "Mode", "int", "2", "--data-dir", dir}, d.path() / "set.txt"), 0);
    const fs::path log = d.path() / "out.txt";
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--autoplay", "--seconds", "560", "--seed", "3",
                       "--data-dir", dir},
                      log),
              0);
    const std::vector<Ride> rides = Delivered(Rides(log));
    ASSERT_GE(rides.size(), 2u) << "see " << log;
    engine::PrefsStore profile(d.path() / "profile.db");
    const int levels = std::min<int>(static_cast<int>(rides.size()), LevelCounts::kCareer - 1);
    EXPECT_EQ(profile.GetInt("CurrentUnlockedCareerLevel"), levels + 1);
    EXPECT_EQ(profile.GetInt("CurrentCareerLevel"), levels) << "Next played the level after each delivery";
}
