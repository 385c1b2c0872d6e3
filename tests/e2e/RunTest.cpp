// End-to-end runs of the taxi binary: what a headless run leaves in its data folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/PrefsStore.h"

#include "TaxiRun.h"

namespace fs = std::filesystem;
using e2e::RunTaxi;
using e2e::TempDir;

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
            out.push_back(std::to_string(e["status"].get<int>()) + "|" + e["progression01"].get<std::string>() +
                          (e.contains("progression02") ? "|" + e["progression02"].get<std::string>() : ""));
    return out;
}

}  // namespace

TEST(EndToEnd, CityRunForEachStoredMode) {
    struct Case {
        int mode;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{0, {"2|CustomerPick 0| ModeName Free ", "1|Mode FreeMode"}},
                          Case{1, {"1|Mode CareerMode"}}, Case{2, {"1|Mode LevelMode"}}, Case{7, {"1|Mode FreeMode"}}}) {
        SCOPED_TRACE(c.mode);
        TempDir d;
        {
            engine::PrefsStore seed(d.path / "profile.db");
            seed.SetInt("Mode", c.mode);
            seed.SetInt("GameTime", 100);
        }
        ASSERT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "30", "--data-dir", d.path.string()},
                      d.path / "out.txt"),
                  0);
        EXPECT_EQ(Progressions(d.path), c.events);
        engine::PrefsStore profile(d.path / "profile.db");
        EXPECT_EQ(profile.GetInt("First23"), 1);
        EXPECT_EQ(profile.GetInt("CF1"), 1);
        EXPECT_FLOAT_EQ(profile.GetFloat("SoundVol"), 0.5f);
        EXPECT_FLOAT_EQ(profile.GetFloat("0FuelValue"), 1.0f);
        EXPECT_TRUE(profile.HasKey("0CarDemageValue"));
        // One play-time check (at 20 s) in a 30 s run; the city takes a few frames to add the gameplay.
        EXPECT_NEAR(profile.GetInt("GameTime"), 120, 1);
        EXPECT_TRUE(fs::exists(d.path / "debug.log"));
    }
}

TEST(EndToEnd, BadFlagsExitWithStatusTwo) {
    TempDir d;
    for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--seconds", "soon"},
                                          {"--scene"}, {"--scene", "Nowhere", "--headless", "--data-dir", d.path.string()},
                                          {"--fixed-dt", "0"}, {"profile", "set", "Coins", "int", "lots"}})
        EXPECT_EQ(RunTaxi(args, d.path / "out.txt"), 2) << args[0];
}

TEST(EndToEnd, ProfileCommands) {
    TempDir d;
    std::string dir = d.path.string();
    ASSERT_EQ(RunTaxi({"profile", "set", "Coins", "int", "250", "--data-dir", dir}, d.path / "o.txt"), 0);
    ASSERT_EQ(RunTaxi({"profile", "set", "Sound", "float", "1", "--data-dir", dir}, d.path / "o.txt"), 0);
    ASSERT_EQ(RunTaxi({"profile", "get", "Coins", "--data-dir", dir}, d.path / "o.txt"), 0);
    std::ifstream in(d.path / "o.txt");
    std::string value;
    in >> value;
    EXPECT_EQ(value, "250");
    ASSERT_EQ(RunTaxi({"profile", "dump", "--data-dir", dir}, d.path / "dump.txt"), 0);
    std::ifstream dump(d.path / "dump.txt");
    std::string all((std::istreambuf_iterator<char>(dump)), {});
    EXPECT_NE(all.find("Coins\tint\t250"), std::string::npos);
    EXPECT_NE(all.find("Sound\tfloat\t1"), std::string::npos);
    EXPECT_EQ(RunTaxi({"profile", "get", "Missing", "--data-dir", dir}, d.path / "o.txt"), 1);
}

TEST(EndToEnd, ProfileSurvivesAKillAndACorruptedFile) {
    TempDir d;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open((d.path / "out.txt").c_str(), O_WRONLY | O_CREAT, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(TAXI_BINARY, TAXI_BINARY, "--headless", "--scene", "CityDay", "--fixed-dt", "0.0166",
              "--data-dir", d.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the run has stored its first-start keys, then a batch window more.
    engine::PrefsStore* probe = nullptr;
    bool stored = false;
    for (int i = 0; i < 200 && !stored; ++i) {
        usleep(50 * 1000);
        engine::PrefsStore p(d.path / "profile.db");
        stored = p.GetInt("First23") == 1;
        (void)probe;
    }
    usleep(200 * 1000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(stored);
    {
        engine::PrefsStore after(d.path / "profile.db");
        EXPECT_EQ(after.GetInt("First23"), 1);
        EXPECT_EQ(after.GetInt("CF1"), 1);
    }
    // A corrupted profile is moved aside and the game starts on a fresh one.
    { std::ofstream(d.path / "profile.db", std::ios::trunc) << "this is not a profile"; }
    fs::remove(d.path / "profile.db-wal");
    fs::remove(d.path / "profile.db-shm");
    EXPECT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--seconds", "2", "--data-dir", d.path.string()},
                  d.path / "out2.txt"),
              0);
    bool movedAside = false;
    for (auto& e : fs::directory_iterator(d.path)) movedAside |= e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_TRUE(movedAside);
    engine::PrefsStore fresh(d.path / "profile.db");
    EXPECT_EQ(fresh.GetInt("CF1"), 1);
}

TEST(EndToEnd, HeldAcceleratorOnTheTestTrackReachesTopSpeed) {
    TempDir d;
    fs::path script = d.path / "accelerate.txt";
    std::ofstream(script) << "# hold the accelerator, let go before the wall\n0.5 axis Vertical 1\n9.5 axis Vertical 0\n";
    fs::path telemetry = d.path / "t.jsonl";
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "TestTrack", "--seconds", "10", "--script", script.string(),
                       "--telemetry", telemetry.string(), "--data-dir", d.path.string()},
                      d.path / "out.txt"),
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

TEST(EndToEnd, CitiesFillWithTrafficAndPedestrians) {
    for (const char* scene : {"CityDay", "CityNight"}) {
        SCOPED_TRACE(scene);
        TempDir d;
        fs::path telemetry = d.path / "t.jsonl";
        ASSERT_EQ(RunTaxi({"--headless", "--scene", scene, "--seconds", "45", "--telemetry", telemetry.string(),
                           "--data-dir", d.path.string()},
                          d.path / "out.txt"),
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
    }
}
