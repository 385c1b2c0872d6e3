// End-to-end runs of the taxi binary: what a headless run leaves in its data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/PrefsStore.h"
#include "engine/nav/detail/NavMeshFormat.h"

#include "TaxiRun.h"

namespace fs = std::filesystem;
using e2e::RunTaxi;
using e2e::TempDir;
using e2e::WithoutAds;

namespace {

std::vector<nlohmann::json> Events(const fs::path& dir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> Progressions(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : Events(dir))
        if (e["kind"] == "progression")
            out.push_back(std::to_string(e["status"].get<int>()) + "|" +
                          e["progression01"].get<std::string>() +
                          (e.contains("progression02") ? "|" + e["progression02"].get<std::string>() : ""));
    return out;
}

}  // namespace

struct StoredMode {
    int mode;
    std::vector<std::string> events;
};

// A city run for each stored mode, each its own entry so that the runs go side by side.
class CityRun : public ::testing::TestWithParam<StoredMode> {};

TEST_P(CityRun, ForTheStoredMode) {
    const StoredMode& c = GetParam();
    TempDir d;
    {
        engine::PrefsStore seed(d.path() / "profile.db");
        seed.SetInt("Mode", c.mode);
        seed.SetInt("GameTime", 100);
    }
    ASSERT_EQ(
        RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "30", "--data-dir", d.path().string()},
                d.path() / "out.txt"),
        0);
    EXPECT_EQ(Progressions(d.path()), c.events);
    engine::PrefsStore profile(d.path() / "profile.db");
    EXPECT_EQ(profile.GetInt("First23"), 1);
    EXPECT_EQ(profile.GetInt("CF1"), 1);
    EXPECT_FLOAT_EQ(profile.GetFloat("SoundVol"), 0.5f);
    EXPECT_FLOAT_EQ(profile.GetFloat("0FuelValue"), 1.0f);
    EXPECT_TRUE(profile.HasKey("0CarDemageValue"));
    // One play-time check (at 20 s) in a 30 s run; the city takes a few frames to add the gameplay.
    EXPECT_NEAR(profile.GetInt("GameTime"), 120, 1);
    EXPECT_TRUE(fs::exists(d.path() / "debug.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CityRun,
    ::testing::Values(StoredMode{0, {"2|CustomerPick 0| ModeName Free ", "1|Mode FreeMode"}},
                      StoredMode{1, {"1|Mode CareerMode"}}, StoredMode{2, {"1|Mode LevelMode"}},
                      StoredMode{7, {"1|Mode FreeMode"}}),
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EndToEnd, BadFlagsExitWithStatusTwo) {
    TempDir d;
    const std::string dir = d.path().string();
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--bogus"},
          {"--seconds", "soon"},
          {"--scene"},
          {"--scene", "Nowhere", "--headless", "--data-dir", d.path().string()},
          {"--fixed-dt", "0"},
          {"profile", "set", "Coins", "int", "lots"}})
        EXPECT_EQ(RunTaxi(args, d.path() / "out.txt"), 2) << args[0];

    // Each edge is refused before the run starts, with its reason.
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{"--fixed-dt", "1e-300"}, "outside 0.0001 to 1 seconds"},
        {{"--fixed-dt", "2"}, "outside 0.0001 to 1 seconds"},
        {{"--seed", " 1"}, "not a non-negative decimal integer"},
        {{"--seed", "0x10"}, "not a non-negative decimal integer"},
        {{"--seed", " -1"}, "not a non-negative decimal integer"},
        {{"--seed", "18446744073709551616"}, "not a non-negative decimal integer"},
        {{"--seconds", " 5"}, "not a valid number of seconds"},
        {{"--seconds", "0x10"}, "not a valid number of seconds"},
        {{"--seconds", "inf"}, "not a valid number of seconds"},
        {{"--scene", "--headless"}, "needs a value, not the flag '--headless'"},
        {{"--data-dir", "--seed", "3"}, "needs a value, not the flag '--seed'"},
        {{"--screenshot", "/nonexistent-folder/shot.png"}, "does not exist"},
        {{"--screenshot", dir}, "is a folder"},
        {{"--screenshot", dir + "/s.png", "--seconds", "2", "--at", "3"}, "past the end of the run"},
        {{"--at", "1"}, "--at needs --screenshot"},
        {{"--telemetry", dir + "/profile.db", "--seconds", "1"}, "would overwrite a file of the data folder"},
        {{"--telemetry", dir + "/debug.log", "--seconds", "1"}, "would overwrite a file of the data folder"},
        {{"--screenshot", dir + "/analytics.jsonl", "--seconds", "1"},
         "would overwrite a file of the data folder"},
        {{"settings", "extra"}, "unknown option 'extra'"},
        {{"--size", "1280"}, "is not WIDTHxHEIGHT"},
        {{"--size", "1280X720"}, "is not WIDTHxHEIGHT"},
        {{"--size", "-1280x720"}, "is not WIDTHxHEIGHT"},
        {{"--size", "1280x720x2"}, "is not WIDTHxHEIGHT"},
        {{"--size", "1280x99999999999"}, "is not WIDTHxHEIGHT"},
        {{"--size", "319x720"}, "outside 320x240 to 7680x4320"},
        {{"--size", "1280x4321"}, "outside 320x240 to 7680x4320"},
        {{"--autoplay-home", "0", "--autoplay"}, "not a number of rides"},
        {{"--autoplay-home", "2"}, "--autoplay-home needs --autoplay or --autodrive"},
    };
    {
        engine::PrefsStore profile(d.path() / "profile.db");
        profile.SetInt("Coins", 777);
    }
    const std::string profileBytes = ReadText(d.path() / "profile.db");
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        for (const char* a : {"--headless", "--data-dir"}) args.push_back(a);
        args.push_back(dir);
        if (c.args[0] == "settings") args = c.args;
        EXPECT_EQ(RunTaxi(args, d.path() / "out.txt"), 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(ReadText(d.path() / "out.txt").find(c.reason), std::string::npos)
            << c.args[0] << " " << c.args[1] << ": " << ReadText(d.path() / "out.txt").substr(0, 300);
    }
    EXPECT_EQ(ReadText(d.path() / "profile.db"), profileBytes) << "the profile is never written over";

    // A link to the profile from outside is refused the same way.
    TempDir outside;
    const fs::path link = outside / "profile-link";
    fs::create_symlink(d.path() / "profile.db", link);
    EXPECT_EQ(RunTaxi({"--headless", "--seconds", "1", "--telemetry", link.string(), "--data-dir", dir},
                      d.path() / "out.txt"),
              2);
    EXPECT_EQ(ReadText(d.path() / "profile.db"), profileBytes);
}

// `profile set` says when a value was not stored, and `profile dump` keeps one
// entry a line whatever bytes a key or string holds.
TEST(EndToEnd, ProfileSetFailsWhenNothingWasStoredAndDumpEscapes) {
    TempDir d;
    const std::string dir = d.path().string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"profile", "set", std::string(1025, 'k'), "int", "1"}, "was not stored"},
        {{"profile", "set", "Note", "string", std::string(65537, 'v')}, "was not stored"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", dir});
        EXPECT_EQ(RunTaxi(args, d.path() / "out.txt"), 1) << c.args[2].substr(0, 10);
        EXPECT_NE(ReadText(d.path() / "out.txt").find(c.message), std::string::npos);
    }
    {
        engine::PrefsStore profile(d.path() / "profile.db");
        EXPECT_TRUE(profile.Dump().empty());
        profile.SetString("Odd\tKey", "line one\nline two\ttabbed\x01\\end");
    }
    ASSERT_EQ(RunTaxi({"profile", "dump", "--data-dir", dir}, d.path() / "dump.txt"), 0);
    EXPECT_EQ(ReadText(d.path() / "dump.txt"),
              "Odd\\tKey\tstring\tline one\\nline two\\ttabbed\\x01\\\\end\n");

    // A folder where the profile belongs: nothing can be stored, and set says so.
    TempDir blocked;
    fs::create_directory(blocked.path() / "profile.db");
    EXPECT_EQ(RunTaxi({"profile", "set", "Coins", "int", "5", "--data-dir", blocked.path().string()},
                      blocked.path() / "out.txt"),
              1);
    EXPECT_NE(ReadText(blocked.path() / "out.txt").find("was not saved"), std::string::npos);
}

// A profile the game cannot write: the game plays with what it holds, says on
// screen and in the log that progress is not saved, and `profile get` still reads it.
TEST(EndToEnd, AReadOnlyProfileIsPlayedAndTheNoticeShown) {
    TempDir d;
    const std::string dir = d.path().string();
    ASSERT_EQ(RunTaxi({"profile", "set", "Coins", "int", "777", "--data-dir", dir}, d.path() / "o.txt"), 0);
    // The immutable attribute holds for root too; plain permissions for anyone else.
    const std::string protect =
        ::geteuid() == 0 ? "chattr +i '" + dir + "' 2>/dev/null" : "chmod 0555 '" + dir + "'";
    const std::string unprotect = ::geteuid() == 0 ? "chattr -i '" + dir + "'" : "chmod 0755 '" + dir + "'";
    if (std::system(protect.c_str()) != 0) GTEST_SKIP() << "cannot make a folder read-only here";
    // Logs cannot be written into the folder either, so stderr is the record.
    TempDir out;
    const int run = RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "3", "--data-dir", dir},
                            out.path() / "run.txt");
    const int get = RunTaxi({"profile", "get", "Coins", "--data-dir", dir}, out.path() / "get.txt");
    const int set =
        RunTaxi({"profile", "set", "Coins", "int", "5", "--data-dir", dir}, out.path() / "set.txt");
    ASSERT_EQ(std::system(unprotect.c_str()), 0);
    EXPECT_EQ(run, 0);
    const std::string log = ReadText(out.path() / "run.txt");
    EXPECT_NE(log.find("progress will not be saved"), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find("Notice shown: Progress is not being saved"), std::string::npos);
    EXPECT_EQ(get, 0);
    // The run's output holds the store's warning too (stderr); the value is its last line.
    EXPECT_TRUE(ReadText(out.path() / "get.txt").ends_with("\n777\n")) << ReadText(out.path() / "get.txt");
    EXPECT_EQ(set, 1);
    engine::PrefsStore profile(d.path() / "profile.db");
    EXPECT_EQ(profile.GetInt("Coins"), 777);
}

namespace {

// Points the runs of one test at a cache folder of their own ($XDG_CACHE_HOME),
// so a test that edits the navigation cache leaves the machine's alone.
struct CacheHome {
    TempDir home;
    std::optional<std::string> saved;
    CacheHome() {
        if (const char* v = std::getenv("XDG_CACHE_HOME")) saved = v;
        ::setenv("XDG_CACHE_HOME", home.path().c_str(), 1);
    }
    ~CacheHome() {
        if (saved)
            ::setenv("XDG_CACHE_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    fs::path folder() const { return home.path() / "taxi-game"; }
};

std::vector<fs::path> NavCacheFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().starts_with("navmesh-")) out.push_back(e.path());
    return out;
}

}  // namespace

// The city's navigation mesh is built once per machine: the first profile
// writes it to the user cache folder, and a fresh data folder loads that file
// (it is not written again) instead of building its own.
TEST(EndToEnd, EveryDataFolderLoadsTheMachinesNavigationCache) {
    CacheHome cacheHome;
    TempDir first, second;
    ASSERT_EQ(
        RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "1", "--data-dir", first.path().string()},
                first.path() / "o.txt"),
        0);
    const std::vector<fs::path> files = NavCacheFiles(cacheHome.folder());
    ASSERT_EQ(files.size(), 1u) << "one mesh for the city, in " << cacheHome.folder();
    EXPECT_TRUE(NavCacheFiles(first.path()).empty()) << "the data folder holds no mesh of its own";
    const auto written = fs::last_write_time(files[0]);

    ASSERT_EQ(
        RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "1", "--data-dir", second.path().string()},
                second.path() / "o.txt"),
        0);
    EXPECT_EQ(NavCacheFiles(cacheHome.folder()), files);
    EXPECT_EQ(fs::last_write_time(files[0]), written) << "loaded, not built and written again";
    EXPECT_TRUE(NavCacheFiles(second.path()).empty());
}

// The city's navigation cache edited to tiles a hair wide, its checksum
// re-sealed: the game refuses it, rebuilds, replaces the file and plays.
TEST(EndToEnd, APlantedNavigationCacheIsRebuiltNotLoaded) {
    CacheHome cacheHome;
    TempDir d;
    const std::string dir = d.path().string();
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "1", "--data-dir", dir},
                      d.path() / "o.txt"),
              0);
    const std::vector<fs::path> files = NavCacheFiles(cacheHome.folder());
    ASSERT_EQ(files.size(), 1u);
    const fs::path cache = files[0];
    const std::string good = ReadText(cache);
    std::vector<unsigned char> bytes(good.begin(), good.end());
    constexpr size_t kTileWidth = 104, kTileHeight = 108;  // payload offsets of the tile edges
    const float hair = 1e-5f;
    std::memcpy(&bytes[kTileWidth], &hair, 4);
    std::memcpy(&bytes[kTileHeight], &hair, 4);
    engine::detail::SealImage(bytes);
    std::ofstream(cache, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    ASSERT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "5", "--autoplay", "--data-dir", dir},
                      d.path() / "run.txt"),
              0);
    const std::string log = ReadText(d.path() / "run.txt");
    EXPECT_NE(log.find("rebuilding"), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(ReadText(cache), good) << "the planted file is replaced by a good one";
}

// A settings file puts its addresses in force; a malformed one is reported and the defaults stay.
TEST(EndToEnd, SettingsFileInForce) {
    TempDir d;
    const std::string dir = d.path().string();
    auto listing = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"settings", "--data-dir", dir};
        args.insert(args.end(), extra.begin(), extra.end());
        const int status = RunTaxi(args, d.path() / "settings.txt");
        return std::pair{status, ReadText(d.path() / "settings.txt")};
    };
    auto [plain, defaults] = listing({});
    EXPECT_EQ(plain, 0);
    EXPECT_NE(defaults.find("_MoreApps\tstring\t\"https://"), std::string::npos) << defaults;

    std::ofstream(d.path() / "settings.json") << R"({"_MoreApps": "https://example.org/our-games"})";
    auto [changed, inForce] = listing({});
    EXPECT_EQ(changed, 0);
    EXPECT_NE(inForce.find("_MoreApps\tstring\t\"https://example.org/our-games\"\tfile"), std::string::npos)
        << inForce;

    // --settings takes another file instead.
    std::ofstream(d.path() / "other.json") << R"({"_PrivacyPolicy": "https://example.org/privacy"})";
    auto [other, otherListing] = listing({"--settings", (d.path() / "other.json").string()});
    EXPECT_EQ(other, 0);
    EXPECT_NE(otherListing.find("\"https://example.org/privacy\"\tfile"), std::string::npos);
    EXPECT_EQ(otherListing.find("our-games"), std::string::npos);

    std::ofstream(d.path() / "settings.json", std::ios::trunc) << R"({"_MoreApps": "https://example.org/x",)";
    auto [broken, brokenListing] = listing({});
    EXPECT_EQ(broken, 1);
    EXPECT_NE(brokenListing.find("is not valid JSON"), std::string::npos);
    EXPECT_EQ(brokenListing.find("\tfile\t"), std::string::npos) << "every setting at its default";

    // The game itself reads it and starts normally with a broken file.
    EXPECT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "1", "--data-dir", dir},
                      d.path() / "run.txt"),
              0);
    EXPECT_NE(ReadText(d.path() / "debug.log").find("is not valid JSON"), std::string::npos);
}

TEST(EndToEnd, ProfileCommands) {
    TempDir d;
    std::string dir = d.path().string();
    ASSERT_EQ(RunTaxi({"profile", "set", "Coins", "int", "250", "--data-dir", dir}, d.path() / "o.txt"), 0);
    ASSERT_EQ(RunTaxi({"profile", "set", "Sound", "float", "1", "--data-dir", dir}, d.path() / "o.txt"), 0);
    ASSERT_EQ(RunTaxi({"profile", "get", "Coins", "--data-dir", dir}, d.path() / "o.txt"), 0);
    std::ifstream in(d.path() / "o.txt");
    std::string value;
    in >> value;
    EXPECT_EQ(value, "250");
    ASSERT_EQ(RunTaxi({"profile", "dump", "--data-dir", dir}, d.path() / "dump.txt"), 0);
    std::ifstream dump(d.path() / "dump.txt");
    std::string all((std::istreambuf_iterator<char>(dump)), {});
    EXPECT_NE(all.find("Coins\tint\t250"), std::string::npos);
    EXPECT_NE(all.find("Sound\tfloat\t1"), std::string::npos);
    EXPECT_EQ(RunTaxi({"profile", "get", "Missing", "--data-dir", dir}, d.path() / "o.txt"), 1);
}

TEST(EndToEnd, ProfileSurvivesAKillAndACorruptedFile) {
    TempDir d;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open((d.path() / "out.txt").c_str(), O_WRONLY | O_CREAT, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(TAXI_BINARY, TAXI_BINARY, "--headless", "--scene", "CityDay", "--fixed-dt", "0.0166",
              "--data-dir", d.path().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the run has stored its first-start keys, then a batch window more.
    engine::PrefsStore* probe = nullptr;
    bool stored = false;
    for (int i = 0; i < 200 && !stored; ++i) {
        usleep(50 * 1000);
        engine::PrefsStore p(d.path() / "profile.db");
        stored = p.GetInt("First23") == 1;
        (void)probe;
    }
    usleep(200 * 1000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(stored);
    {
        engine::PrefsStore after(d.path() / "profile.db");
        EXPECT_EQ(after.GetInt("First23"), 1);
        EXPECT_EQ(after.GetInt("CF1"), 1);
    }
    // A corrupted profile is moved aside and the game starts on a fresh one.
    { std::ofstream(d.path() / "profile.db", std::ios::trunc) << "this is not a profile"; }
    fs::remove(d.path() / "profile.db-wal");
    fs::remove(d.path() / "profile.db-shm");
    EXPECT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "2", "--data-dir", d.path().string()},
                      d.path() / "out2.txt"),
              0);
    bool movedAside = false;
    for (auto& e : fs::directory_iterator(d.path()))
        movedAside |= e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_TRUE(movedAside);
    engine::PrefsStore fresh(d.path() / "profile.db");
    EXPECT_EQ(fresh.GetInt("CF1"), 1);
}

TEST(EndToEnd, HeldAcceleratorOnTheTestTrackReachesTopSpeed) {
    TempDir d;
    fs::path script = d.path() / "accelerate.txt";
    std::ofstream(script)
        << "# hold the accelerator, let go before the wall\n0.5 axis Vertical 1\n9.5 axis Vertical 0\n";
    fs::path telemetry = d.path() / "t.jsonl";
    WithoutAds(d.path());
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "TestTrack", "--seconds", "10", "--script", script.string(),
                       "--telemetry", telemetry.string(), "--data-dir", d.path().string()},
                      d.path() / "out.txt"),
              0);
    std::ifstream in(telemetry);
    std::vector<double> speeds;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        ASSERT_FALSE(j["player"].is_null());
        speeds.push_back(j["player"]["speed"].get<double>());
    }
    ASSERT_GE(speeds.size(), 9u);
    for (size_t i = 1; i < 8; ++i) EXPECT_GT(speeds[i], speeds[i - 1]) << "rising at second " << i;
    double top = *std::max_element(speeds.begin(), speeds.end());
    EXPECT_GT(top, 0.95 * 25.0) << "the sedan's top speed is 25 m/s";
    EXPECT_LE(top, 25.0 * 1.01);
}

// The level scene opened straight from the command line on a fresh profile, which
// no level list has told what to play, plays the first level to its end.
TEST(EndToEnd, TheLevelSceneOpenedOnAFreshProfilePlaysTheFirstLevel) {
    TempDir d;
    WithoutAds(d.path());
    const fs::path log = d.path() / "out.txt";
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "StuntLevel", "--autoplay", "--seconds", "40", "--data-dir",
                       d.path().string()},
                      log),
              0);
    std::ifstream in(log);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("level 1 (stunt): complete"), std::string::npos) << out.substr(0, 2000);
}

// By day and by night, each its own entry.
class CitiesFill : public ::testing::TestWithParam<const char*> {};

TEST_P(CitiesFill, WithTrafficAndPedestrians) {
    const char* scene = GetParam();
    TempDir d;
    fs::path telemetry = d.path() / "t.jsonl";
    WithoutAds(d.path());
    ASSERT_EQ(RunTaxi({"--headless", "--scene", scene, "--seconds", "45", "--telemetry", telemetry.string(),
                       "--data-dir", d.path().string()},
                      d.path() / "out.txt"),
              0);
    std::ifstream in(telemetry);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_GE(lines.size(), 40u);
    // Topped up toward the set counts (30 vehicles, 60 people) and held there.
    for (size_t i = 35; i < lines.size(); ++i) {
        EXPECT_GE(lines[i]["traffic"].get<int>(), 15);
        EXPECT_GE(lines[i]["pedestrians"].get<int>(), 30);
    }
    // Dry at first; the night's rain sets in 30 s into the gameplay, the day stays dry.
    const bool night = std::string(scene) == "CityNight";
    for (const nlohmann::json& line : lines) {
        const double t = line["t"].get<double>();
        if (t < 29) {
            EXPECT_EQ(line["rain"].get<int>(), 0) << t;
        }
        if (t > 32) {
            EXPECT_EQ(line["rain"].get<int>() > 100, night) << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CitiesFill, ::testing::Values("CityDay", "CityNight"),
                         [](const auto& info) { return std::string(info.param); });
