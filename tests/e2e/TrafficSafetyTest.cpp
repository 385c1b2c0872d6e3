// Traffic around a stopped taxi, end to end: the runs that used to end with the
// taxi thrown into the sky or pushed through the road (a scripted stop reached
// from the splash, and the built-in driver on two seeds) keep it on the ground
// for the whole run, and no ride fails. Each second's telemetry gives the
// taxi's height; the analytics lines give any failed ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TaxiRun.h"

namespace fs = std::filesystem;
using e2e::RunTaxi;
using e2e::TempDir;

namespace {

// The taxi's lowest and highest point over the run, and the seconds it was in play.
struct Heights {
    float lowest = 1e9f, highest = -1e9f;
    int seconds = 0;
};

Heights TaxiHeights(const fs::path& telemetry) {
    Heights h;
    std::ifstream in(telemetry);
    for (std::string s; std::getline(in, s);) {
        auto line = nlohmann::json::parse(s);
        if (!line["player"].is_object()) continue;
        const float y = line["player"]["y"].get<float>();
        h.lowest = std::min(h.lowest, y);
        h.highest = std::max(h.highest, y);
        ++h.seconds;
    }
    return h;
}

int FailedRides(const fs::path& dir) {
    int n = 0;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string s; std::getline(in, s);) {
        auto e = nlohmann::json::parse(s);
        if (e["kind"] == "progression" && e["status"] == 3) ++n;
    }
    return n;
}

// The street is at y = 0; kerbs and a car's suspension stay within this.
constexpr float kGroundSlack = 1.0f;

#ifdef TAXI_SANITIZED
constexpr const char* kAutoplaySeconds = "100";
#else
constexpr const char* kAutoplaySeconds = "300";
#endif

}  // namespace

// Free mode from the splash: drive ahead, reverse and stand in the lane while traffic comes up behind.
TEST(TrafficSafety, ScriptedStopFromTheSplashKeepsTheTaxiOnTheGround) {
    TempDir d;
    const fs::path script = d.path() / "stop.txt";
    std::ofstream(script)
        << "2.5 click AcceptPolicyButton\n2.7 click PlayButton\n2.9 click FreeModeButton\n3.1 click "
           "ContinueButton\n"
           "3.3 click DriveButton\n5.4 key down W\n10.2 key up W\n10.2 key down S\n11.8 key up S\n60 quit\n";
    const fs::path telemetry = d.path() / "t.jsonl";
    ASSERT_EQ(RunTaxi({"--headless", "--seed", "1", "--script", script.string(), "--seconds", "62",
                       "--telemetry", telemetry.string(), "--data-dir", d.path().string()},
                      d.path() / "out.txt"),
              0);
    const Heights h = TaxiHeights(telemetry);
    EXPECT_GT(h.seconds, 40) << "the taxi was in play";
    EXPECT_GT(h.lowest, -kGroundSlack);
    EXPECT_LT(h.highest, kGroundSlack);
    EXPECT_EQ(FailedRides(d.path()), 0);
}

// One entry per seed, so that the runs go side by side.
class BuiltInDriverOnTheGround : public ::testing::TestWithParam<const char*> {};

TEST_P(BuiltInDriverOnTheGround, InFreeMode) {
    const char* seed = GetParam();
    TempDir d;
    const std::string dir = d.path().string();
    ASSERT_EQ(RunTaxi({"profile", "set", "Mode", "int", "0", "--data-dir", dir}, d.path() / "set.txt"), 0);
    const fs::path telemetry = d.path() / "t.jsonl";
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--autoplay", "--seed", seed, "--seconds",
                       kAutoplaySeconds, "--telemetry", telemetry.string(), "--data-dir", dir},
                      d.path() / "out.txt"),
              0);
    const Heights h = TaxiHeights(telemetry);
    EXPECT_GT(h.seconds, 60) << "the taxi was in play";
    EXPECT_GT(h.lowest, -kGroundSlack);
    EXPECT_LT(h.highest, kGroundSlack);
    EXPECT_EQ(FailedRides(d.path()), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BuiltInDriverOnTheGround, ::testing::Values("4", "5"),
                         [](const auto& info) { return "Seed" + std::string(info.param); });
