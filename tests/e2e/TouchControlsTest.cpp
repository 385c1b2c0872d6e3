// End-to-end runs of the on-screen driving controls on a desktop: the mouse on
// the city HUD's accelerator drives the taxi, and `--touch` or the stored
// setting hand driving to the on-screen controls alone.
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
using e2e::WithoutAds;

namespace {

// The taxi's speed, one value per second of game time.
std::vector<double> Speeds(const fs::path& telemetry) {
    std::vector<double> out;
    std::ifstream in(telemetry);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        out.push_back(j["player"].is_null() ? 0.0 : j["player"]["speed"].get<double>());
    }
    return out;
}

}  // namespace

TEST(TouchControls, TheMouseOnThePedalsDrivesAndTouchForcedIgnoresTheKeys) {
    // The accelerator's middle on the 1920x1080 reference screen.
    const std::string pedal = "4 pointer down 1760 190\n";
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> flags;
        bool storeTouch;
        bool drives;
    };
    const Case cases[] = {
        {"mouse on the accelerator", pedal, {}, false, true},
        {"keys", "4 key down W\n", {}, false, true},
        {"keys with --touch", "4 key down W\n", {"--touch"}, false, false},
        {"keys with the stored setting", "4 key down W\n", {}, true, false},
        {"mouse with --touch", pedal, {"--touch"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        if (c.storeTouch) {
            ASSERT_EQ(
                RunTaxi({"profile", "set", "TouchControls", "int", "1", "--data-dir", d.path().string()},
                        d.path() / "set.txt"),
                0);
        }
        fs::path script = d.path() / "drive.txt";
        std::ofstream(script) << c.script;
        fs::path telemetry = d.path() / "t.jsonl";
        WithoutAds(d.path());
        std::vector<std::string> args = {
            "--headless",       "--scene",    "CityDay",        "--seed",        "1",
            "--seconds",        "10",         "--script",       script.string(), "--telemetry",
            telemetry.string(), "--data-dir", d.path().string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(RunTaxi(args, d.path() / "out.txt"), 0);
        std::vector<double> speeds = Speeds(telemetry);
        ASSERT_GE(speeds.size(), 9u);
        const double top = *std::max_element(speeds.begin(), speeds.end());
        if (c.drives)
            EXPECT_GT(top, 10.0) << "five seconds of full throttle";
        else
            EXPECT_LT(top, 0.5) << "the keys do not drive";
    }
}
