#pragma once
// Helpers for end-to-end runs of the taxi binary: a throwaway data folder, a
// run with its output captured to a log file, and what the autopilot and the
// analytics file say about the rides of a run.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace e2e {

// The data folder (and anything else) of one run, removed when the run's test is done.
struct TempDir : testkit::TempFolder {
    TempDir() : TempFolder("taxi-e2e") {}
};

// Runs the game with `args` (each quoted); returns its exit status, or -1 when it did not exit normally.
inline int RunTaxi(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::string cmd = TAXI_BINARY;
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " > '" + log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the ad network of a data folder fill no unit, so a run that counts
// game time is not paused by the app-open ad shown 5 s after start.
inline void WithoutAds(const std::filesystem::path& dataDir) {
    std::ofstream(dataDir / "ad-network.json") << R"({"default": {"fill": false}})";
}

struct Ride {
    int number = 0, fare = 0, distance = 0;
    std::string failure;  // what the failed screen said; empty for a delivery
};

// The autopilot's lines "ride N: fare F distance D m crashes C time T s" and "ride N failed: CAUSE".
inline std::vector<Ride> Rides(const std::filesystem::path& log) {
    static const std::regex done(
        R"(^ride (\d+): fare (-?\d+) distance (-?\d+) m crashes (\d+) time ([0-9.]+) s$)");
    static const std::regex failed(R"(^ride (\d+) failed: (.+)$)");
    std::vector<Ride> out;
    std::ifstream in(log);
    std::smatch m;
    for (std::string s; std::getline(in, s);) {
        if (std::regex_match(s, m, done))
            out.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), ""});
        if (std::regex_match(s, m, failed)) out.push_back({std::stoi(m[1]), 0, 0, m[2]});
    }
    return out;
}

inline std::vector<Ride> Delivered(const std::vector<Ride>& rides) {
    std::vector<Ride> out;
    for (const Ride& r : rides)
        if (r.failure.empty()) out.push_back(r);
    return out;
}

// Complete progression events of a taxi mode ("FreeMode", "CareerMode", "LevelMode") in the data folder.
inline int CompleteEvents(const std::filesystem::path& dir, const std::string& mode) {
    int n = 0;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string s; std::getline(in, s);) {
        auto e = nlohmann::json::parse(s);
        if (e["kind"] == "progression" && e["status"] == 2 && e["progression01"] == "Mode " + mode) ++n;
    }
    return n;
}

}  // namespace e2e
