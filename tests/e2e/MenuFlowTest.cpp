// The whole way through the game from the splash, as the player and the
// built-in driver take it: the menus tapped by object name, a delivered ride,
// Next, Home, and what the profile keeps of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/PrefsStore.h"

#include "TaxiRun.h"

namespace fs = std::filesystem;
using e2e::Delivered;
using e2e::Rides;
using e2e::RunTaxi;
using e2e::TempDir;

namespace {

// The debug log's lines that start with `prefix`, without it.
std::vector<std::string> LogLines(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    // If the log does not exist the loop never runs and the result is an empty list, not an error.
    std::ifstream in(dir / "debug.log");
    for (std::string s; std::getline(in, s);)
        if (s.starts_with(prefix)) out.push_back(s.substr(prefix.size()));
    return out;
}

// Whether `want` appears in `seen` in order, other entries allowed between.
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& want) {
    // k is the index of the next wanted entry. For seen A X B and want A B it goes 1, 1, 2. One
    // seen entry advances it by at most one, so a name wanted twice must be seen twice, and the
    // size check stops indexing once all are found.
    size_t k = 0;
    for (const std::string& s : seen)
        if (k < want.size() && s == want[k]) ++k;
    return k == want.size();
}

// Comparing joined strings lets a failed check print both whole sequences on one line; an empty
// list gives "".
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
    return out;
}

// Telemetry seconds whose open scenes include `scene`, in order of game time.
std::vector<double> SecondsIn(const fs::path& telemetry, const std::string& scene) {
    std::vector<double> out;
    std::ifstream in(telemetry);
    for (std::string s; std::getline(in, s);) {
        // A line that is not valid JSON throws here, which gtest reports as a failure of the
        // calling test.
        auto line = nlohmann::json::parse(s);
        for (const auto& name : line["scenes"])
            if (name == scene) out.push_back(line["t"].get<double>());
    }
    return out;
}

}  // namespace

// Clicks alone, from the splash: the script taps the menus and the driver only
// drives, taps Next and then Home.
TEST(MenuFlow, ClicksFromTheSplashReachADeliveredRideAndHome) {
    TempDir d;
    const fs::path script = d.path() / "way-in.txt";
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the run opens it. Each line gives a time in seconds, the action and the object
    // name.
    std::ofstream(script) << "# the splash hands over to the menu after 2 s\n"
                             "3.0 click AcceptPolicyButton\n"
                             "3.6 click PlayButton\n"
                             "4.2 click FreeModeButton\n"
                             "4.8 click ContinueButton\n"
                             "5.4 click DayButton\n"
                             "6.0 click DriveButton\n";
    const fs::path log = d.path() / "out.txt", telemetry = d.path() / "t.jsonl";
    // --autodrive leaves the menus to the script, where --autoplay in the tests below taps them
    // itself. The checks that follow read files this run writes, hence the ASSERT.
    ASSERT_EQ(
        RunTaxi({"--headless", "--script", script.string(), "--autodrive", "--autoplay-home", "1",
                 "--seconds", "240", "--telemetry", telemetry.string(), "--data-dir", d.path().string()},
                log),
        0);

    EXPECT_EQ(Joined(LogLines(d.path(), "UI: no active interactable button named ")), "")
        << "every click of the script finds its button";
    // Holds only the driver's own taps; the count of 0 below relies on the script's clicks not
    // being logged under this prefix.
    const std::vector<std::string> taps = LogLines(d.path(), "autopilot: tap ");
    for (const char* menu : {"AcceptPolicyButton", "PlayButton", "FreeModeButton", "ContinueButton"})
        EXPECT_EQ(std::count(taps.begin(), taps.end(), menu), 0) << "the driver leaves the menus alone";
    ASSERT_GE(Delivered(Rides(log)).size(), 1u) << "see " << log;
    EXPECT_TRUE(InOrder(taps, {"NextButton", "PauseButton", "HomeButton"})) << Joined(taps);
    const std::vector<double> city = SecondsIn(telemetry, "CityDay"),
                              menu = SecondsIn(telemetry, "_MainMenu");
    // front() on an empty vector is undefined, so both lists must be known to have entries before
    // they are compared.
    ASSERT_FALSE(city.empty());
    ASSERT_FALSE(menu.empty()) << "Home opened the menu";
    // front() is the earliest sample, so this also requires that no sample before the city lists
    // _MainMenu.
    EXPECT_GT(menu.front(), city.front());

    engine::PrefsStore profile(d.path() / "profile.db");
    EXPECT_EQ(profile.GetInt("PrivacyPolicy"), 1);
    // Free mode is stored as 0, so the default of -1 tells a stored 0 from a key that was never
    // written.
    EXPECT_EQ(profile.GetInt("Mode", -1), 0);
    EXPECT_EQ(profile.GetString("EnvironmentTime"), "Day");
    // Exactly one, although the run lasts 240 s: the script has ended by then and the driver does
    // not tap its way back in after Home.
    EXPECT_EQ(profile.GetInt("CustomerDrop"), 1);
    EXPECT_GT(profile.GetInt("Coins"), 0) << "the fare was paid";
    EXPECT_GT(profile.GetInt("Total_XP"), 0);
    EXPECT_EQ(e2e::CompleteEvents(d.path(), "FreeMode"), 1);
}

// The way in --autoplay taps for what the profile holds, stand-ins and all,
// and the city it opens.
TEST(MenuFlow, AutoplayTapsTheWayTheStoredChoicesGive) {
    struct Stored {
        const char* key;
        int value;
    };
    // One row: what to store before the run, then the taps, stored mode and city expected from it.
    // The time of day has its own field because Stored carries only integers.
    struct Case {
        const char* what;
        std::vector<Stored> stored;
        const char* night;  // "Night" stores the night city
        std::vector<std::string> taps;
        int mode;  // "Mode" once the city is open
        const char* city;
    };
    const std::vector<std::string> in = {"AcceptPolicyButton", "PlayButton"};
    // Puts the two taps common to every row in front of the rest, so the taxi level rows expect
    // four taps in all.
    auto way = [&](std::vector<std::string> rest) {
        std::vector<std::string> all = in;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // Stored levels count from 0 and buttons from 1: CurrentCareerLevel 1 is tapped as
    // CareerLevelButton2. A stored 7 with 2 levels open is brought down to the same button.
    // Vehicle 3 takes three PreviousVehicleButton taps, 3 to 2 to 1 to 0. Level mode goes straight
    // from its level button to the city, with no vehicle or time of day to tap.
    const Case cases[] = {
        {"a new profile",
         {},
         "",
         way({"FreeModeButton", "ContinueButton", "DayButton", "DriveButton"}),
         0,
         "CityDay"},
        {"career bought, by night",
         {{"Mode", 1}, {"UnlockedCareerMode", 1}},
         "Night",
         way({"CareerModeButton", "ContinueButton", "NightButton", "DriveButton"}),
         1,
         "CityNight"},
        {"career not bought: free mode stands in",
         {{"Mode", 1}},
         "",
         way({"FreeModeButton", "ContinueButton", "DayButton", "DriveButton"}),
         0,
         "CityDay"},
        {"taxi level 2 of 3 open",
         {{"Mode", 2}, {"CurrentCareerLevel", 1}, {"CurrentUnlockedCareerLevel", 3}},
         "",
         way({"LevelModeButton", "CareerLevelButton2"}),
         2,
         "CityDay"},
        {"a stored taxi level not open plays the highest open one",
         {{"Mode", 2}, {"CurrentCareerLevel", 7}, {"CurrentUnlockedCareerLevel", 2}},
         "",
         way({"LevelModeButton", "CareerLevelButton2"}),
         2,
         "CityDay"},
        {"a current vehicle not owned: back to one that is",
         {{"CurrentVehicle", 3}},
         "",
         way({"FreeModeButton", "PreviousVehicleButton", "PreviousVehicleButton", "PreviousVehicleButton",
              "ContinueButton", "DayButton", "DriveButton"}),
         0,
         "CityDay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps one row's stored choices out of the next.
        TempDir d;
        {
            // The inner block closes this store before the game opens the same profile.
            engine::PrefsStore seed(d.path() / "profile.db");
            for (const Stored& s : c.stored) seed.SetInt(s.key, s.value);
            if (std::string(c.night) == "Night") seed.SetString("EnvironmentTime", "Night");
        }
        const fs::path telemetry = d.path() / "t.jsonl";
        ASSERT_EQ(RunTaxi({"--headless", "--autoplay", "--seconds", "25", "--telemetry", telemetry.string(),
                           "--data-dir", d.path().string()},
                          d.path() / "out.txt"),
                  0);
        std::vector<std::string> taps = LogLines(d.path(), "autopilot: tap ");
        // The driver may go on tapping once in the city, so only the way in is compared: 7 taps
        // against 4 expected keeps the first 4. A list that is too short is left alone and fails
        // below.
        if (taps.size() > c.taps.size()) taps.resize(c.taps.size());
        EXPECT_EQ(Joined(taps), Joined(c.taps));
        EXPECT_FALSE(SecondsIn(telemetry, c.city).empty()) << "the way in opens " << c.city;
        // The gameplay scene is open alongside the city, so both names must turn up in the
        // telemetry.
        EXPECT_FALSE(SecondsIn(telemetry, "_GamePlay").empty());
        engine::PrefsStore profile(d.path() / "profile.db");
        // For the row without the career purchase this shows the stored 1 was replaced by 0, not
        // just passed over.
        EXPECT_EQ(profile.GetInt("Mode", -1), c.mode);
    }
}

// One mode to play through: the button that chooses it and the event name its completed rides are
// counted under. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct NewcomerCase {
    const char* name;
    int mode;
    const char* modeButton;
    const char* modeEvent;
};

// gtest finds this by argument type and uses it to print the parameter; without it the struct
// would be shown as raw bytes.
void PrintTo(const NewcomerCase& c, std::ostream* os) { *os << c.name << " mode"; }

class AutoplayThroughTheMenus : public ::testing::TestWithParam<NewcomerCase> {};

// --autoplay over a new profile: the menus, a paid ride, Next, Home, and the
// menus again into a second paid ride.
TEST_P(AutoplayThroughTheMenus, ReachesAPaidRideGoesHomeAndComesBackForAnother) {
    const NewcomerCase& c = GetParam();
    TempDir d;
    const std::string dir = d.path().string();
    if (c.mode != 0) {
        // The mode was chosen and bought before; nothing else is stored.
        engine::PrefsStore seed(d.path() / "profile.db");
        // Both keys are needed: with Mode alone, autoplay falls back to free mode, as the table
        // above expects.
        seed.SetInt("Mode", c.mode);
        seed.SetInt("UnlockedCareerMode", 1);
    }
    const fs::path log = d.path() / "out.txt";
    ASSERT_EQ(
        RunTaxi({"--headless", "--autoplay", "--autoplay-home", "1", "--seconds", "600", "--data-dir", dir},
                log),
        0);

    const std::vector<std::string> wayIn = {"AcceptPolicyButton", "PlayButton", c.modeButton,
                                            "ContinueButton",     "DayButton",  "DriveButton"};
    // Builds the 14 taps of a full round: 6 on the way in, 3 to get home, then 5 on the way back.
    // Working on a copy keeps the wayIn iterators valid while this vector grows.
    std::vector<std::string> twice = wayIn;
    twice.insert(twice.end(), {"NextButton", "PauseButton", "HomeButton"});
    twice.insert(twice.end(), wayIn.begin() + 1, wayIn.end());  // the policy gate shows only once
    const std::vector<std::string> taps = LogLines(d.path(), "autopilot: tap ");
    EXPECT_TRUE(InOrder(taps, twice)) << Joined(taps);
    // InOrder lets extra entries pass, so a second policy tap would go unnoticed without this
    // exact count.
    EXPECT_EQ(std::count(taps.begin(), taps.end(), "AcceptPolicyButton"), 1);

    const auto rides = Delivered(Rides(log));
    // The run ends by time, not by number of rides, so this and the counts below are lower bounds.
    ASSERT_GE(rides.size(), 2u) << "see " << log;
    engine::PrefsStore profile(d.path() / "profile.db");
    EXPECT_EQ(profile.GetInt("Mode", -1), c.mode);
    EXPECT_GE(profile.GetInt("CustomerDrop"), 2);
    EXPECT_GT(profile.GetInt("Coins"), 0);
    EXPECT_GE(e2e::CompleteEvents(d.path(), c.modeEvent), 2);
}

// Each mode becomes a test entry of its own, with the lambda giving it the suffix Free or Career.
INSTANTIATE_TEST_SUITE_P(Modes, AutoplayThroughTheMenus,
                         ::testing::Values(NewcomerCase{"Free", 0, "FreeModeButton", "FreeMode"},
                                           NewcomerCase{"Career", 1, "CareerModeButton", "CareerMode"}),
                         [](const auto& info) { return std::string(info.param.name); });
