// A rewarded video end to end in the taxi binary: the autopilot takes the ride's
// "Double it" on the local ad network, the video plays over the paused game and
// the doubled fare is granted; with no ad to fill, the request says so and
// nothing is granted. What the run leaves behind is read back: the autopilot's
// lines, the debug log and the analytics file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "TaxiRun.h"

namespace fs = std::filesystem;
using e2e::RunTaxi;
using e2e::TempDir;

namespace {

int Count(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    int n = 0;
    for (std::string s; std::getline(in, s);) n += s.find(text) != std::string::npos;
    return n;
}

// Shows of a rewarded video in the analytics file.
int RewardedShows(const fs::path& dir) {
    std::ifstream in(dir / "analytics.jsonl");
    int n = 0;
    for (std::string s; std::getline(in, s);) {
        const auto e = nlohmann::json::parse(s);
        n += e["kind"] == "ad" && e["type"] == 2 && e["action"] == 2;
    }
    return n;
}

}  // namespace

TEST(RewardedVideoRun, TheRidesDoubleItPaysThroughTheAdNetworkOrSaysThereIsNoVideo) {
    struct Case {
        const char* name;
        bool fills;
        const char* line;  // the autopilot's line for the first ride's offer
    };
    const Case cases[] = {{"a video fills", true, "ride 1 video double: granted"},
                          {"nothing fills", false, "ride 1 video double: nothing granted"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        if (!c.fills) e2e::WithoutAds(d.path());
        const fs::path out = d.path() / "out.txt";
        ASSERT_EQ(RunTaxi({"--headless", "--scene", "CityDay", "--autoplay", "--seconds", "120", "--seed",
                           "1", "--data-dir", d.path().string()},
                          out),
                  0);
        const std::vector<e2e::Ride> rides = e2e::Delivered(e2e::Rides(out));
        ASSERT_GE(rides.size(), 1u) << "see " << out;
        EXPECT_EQ(Count(out, c.line), 1) << "see " << out;
        const fs::path log = d.path() / "debug.log";
        EXPECT_EQ(Count(log, "Rewarded video watched (purpose 5): GamePlayScript.DoubleReward") > 0, c.fills);
        EXPECT_EQ(Count(log, "No_Rewarded_Ad_Avaliable") > 0, !c.fills);
        EXPECT_EQ(RewardedShows(d.path()) > 0, c.fills);
    }
}
