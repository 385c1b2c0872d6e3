// The level scene end to end: the taxi binary opened on "StuntLevel" with
// --autoplay plays the stored level, prints a line per finished level, presses
// Next and plays on, and a seeded run replays exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/e2e/TaxiRun.h"

namespace {

// One finished level as read back from the run's log. The mode is the word the log prints, stunt
// or parking, not the number stored in the profile.
struct LevelLine {
    int level = 0;
    std::string mode, result;  // result: "complete" or the failure's cause
};

// Reads the log in order and returns one entry per finished level. For example, "level 2 (stunt):
// complete coins 2000 time 31.5 s" gives {2, "stunt", "complete"}; the coins and the time must be
// there for a match but are dropped. A log that can't be opened gives an empty list, so callers
// check the size before they index it.
std::vector<LevelLine> LevelLines(const std::filesystem::path& log) {
    static const std::regex complete(
        R"(^level (\d+) \((stunt|parking)\): complete coins (\d+) time ([0-9.]+) s$)");
    static const std::regex failed(R"(^level (\d+) \((stunt|parking)\) failed: (.+)$)");
    std::vector<LevelLine> out;
    std::ifstream in(log);
    std::smatch m;
    for (std::string s; std::getline(in, s);) {
        // regex_match needs the whole line to fit, and the text after the closing bracket differs
        // between the patterns, so a line adds at most one entry. The sub-matches point into s and
        // are copied out here, before the next getline overwrites it.
        if (std::regex_match(s, m, complete)) out.push_back({std::stoi(m[1]), m[2], "complete"});
        if (std::regex_match(s, m, failed)) out.push_back({std::stoi(m[1]), m[2], m[3]});
    }
    return out;
}

// Returns the whole file, or an empty string if it can't be opened, so it can also be streamed
// into a failure message.
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Stores a profile value through the binary's own profile tool.
void Store(const e2e::TempDir& dir, const std::string& key, int value) {
    // A fatal assertion leaves only this helper: the failure is recorded, but the calling test
    // carries on.
    ASSERT_EQ(
        e2e::RunTaxi({"profile", "set", key, "int", std::to_string(value), "--data-dir", dir.path().string()},
                     dir / "profile.log"),
        0);
}

// Reads a value back through the same profile tool, which prints it to a log of its own so that
// the run's log stays intact. A failing tool gives -1, which no check in this file accepts.
int Stored(const e2e::TempDir& dir, const std::string& key) {
    const auto log = dir / "get.log";
    if (e2e::RunTaxi({"profile", "get", key, "--data-dir", dir.path().string()}, log) != 0) return -1;
    // stoi ignores the line end after the number but throws if the output doesn't start with one.
    return std::stoi(Text(log));
}

}  // namespace

TEST(StuntLevelSceneE2E, AutoplayPlaysTheStoredLevelThenPressesNextAndPlaysOn) {
    // mode is the value stored under LevelMode, word is how the log names that mode, and openKey
    // is the profile key that tells how far its levels are open.
    struct Case {
        int mode;
        const char* word;
        const char* openKey;
    };
    for (Case c : {Case{0, "stunt", "T_Levels"}, Case{1, "parking", "ParkingLevel"}}) {
        SCOPED_TRACE(c.word);
        // Each mode gets its own data folder. The exact count of finished levels checked at the
        // end would be off if the second mode inherited the first one's profile.
        e2e::TempDir dir;
        e2e::WithoutAds(dir.path());
        Store(dir, "LevelMode", c.mode);
        Store(dir, "CurrentLevel", 1);
        const auto log = dir / "run.log";
        ASSERT_EQ(e2e::RunTaxi({"--headless", "--data-dir", dir.path().string(), "--scene", "StuntLevel",
                                "--autoplay", "--seed", "3", "--seconds", "150"},
                               log),
                  0)
            << Text(log);
        const std::vector<LevelLine> lines = LevelLines(log);
        // Fatal, because the next checks index the first two entries.
        ASSERT_GE(lines.size(), 2u) << Text(log);
        EXPECT_EQ(lines[0].level, 1);
        EXPECT_EQ(lines[1].level, 2) << "Next opened the following level";
        for (const LevelLine& l : lines) {
            EXPECT_EQ(l.mode, c.word);
            EXPECT_EQ(l.result, "complete") << "level " << l.level;
        }
        // Completing levels 1 and 2 opens level 3. The check is a lower bound because the run may
        // finish more than two levels in its 150 seconds.
        EXPECT_GE(Stored(dir, c.openKey), 3) << "each completed level opened the next";
        EXPECT_GE(Stored(dir, "Coins"), 2 * 2000);
        // Unlike the two checks above, this one is exact: the stored count must equal the number
        // of lines printed, and both modes share the key.
        EXPECT_EQ(Stored(dir, "MyLevelsCount1"), static_cast<int>(lines.size()));
    }
}

// Plays level 2 twice with the same seed, each time from a new data folder so that nothing saved
// by the first run can affect the second. The first pass keeps its level lines and the second
// compares against them.
TEST(StuntLevelSceneE2E, ASeededRunReplaysExactly) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        e2e::TempDir dir;
        e2e::WithoutAds(dir.path());
        Store(dir, "CurrentLevel", 2);
        const auto log = dir / "run.log";
        ASSERT_EQ(e2e::RunTaxi({"--headless", "--data-dir", dir.path().string(), "--scene", "StuntLevel",
                                "--autoplay", "--seed", "11", "--seconds", "70"},
                               log),
                  0);
        // The raw lines are kept rather than parsed with LevelLines, which would drop the coins
        // and times, and those must repeat as well.
        std::string lines;
        std::ifstream in(log);
        for (std::string s; std::getline(in, s);)
            if (s.rfind("level ", 0) == 0) lines += s + "\n";
        // Without this, two runs that finished no level would compare as equal.
        ASSERT_FALSE(lines.empty()) << Text(log);
        if (run == 0)
            first = lines;
        else
            EXPECT_EQ(lines, first);
    }
}

TEST(StuntLevelSceneE2E, AfterTheLastLevelTheMenusLeadBackIntoTheLevelList) {
    e2e::TempDir dir;
    e2e::WithoutAds(dir.path());
    // A player who has opened every stunt level (and the stunt card) and plays the last.
    for (auto [key, value] : {std::pair{"LevelMode", 0},
                              {"CurrentLevel", 20},
                              {"T_Levels", 20},
                              {"FreeModeLock", 1},
                              {"PrivacyPolicy", 1}})
        Store(dir, key, value);
    const auto log = dir.path() / "run.log";
    // This run gets more time than the others because it has to finish level 20, go through the
    // menus and finish level 20 again.
    ASSERT_EQ(e2e::RunTaxi({"--headless", "--data-dir", dir.path().string(), "--scene", "StuntLevel",
                            "--autoplay", "--seed", "2", "--seconds", "400"},
                           log),
              0);
    const std::vector<LevelLine> lines = LevelLines(log);
    ASSERT_GE(lines.size(), 2u) << Text(log);
    EXPECT_EQ(lines[0].level, 20);
    EXPECT_EQ(lines[0].result, "complete");
    EXPECT_EQ(lines[1].level, 20)
        << "Next after the last level opened the menu, and the list opened level 20 again";
    // The level lines show only that level 20 was played twice. The debug log shows the route: the
    // completion message and the autopilot's tap on the level list's Next button.
    const std::string debug = Text(dir.path() / "debug.log");
    EXPECT_NE(debug.find("Level Complete..."), std::string::npos);
    EXPECT_NE(debug.find("autopilot: tap LevelListNextButton"), std::string::npos);
}
