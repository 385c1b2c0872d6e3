#pragma once
// The taxi command line: parsed into Options; a bad flag or value is reported
// as an error text, and the program exits with status 2.
#include <optional>
#include <string>
#include <vector>

struct Options {
    enum class Command { Play, Profile, Bench, Help } command = Command::Play;
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> scene;
    std::optional<double> seconds;
    double fixedDt = 1.0 / 60.0;
    unsigned long long seed = 1;
    bool autoplay = false;
    bool autoplayLines = true;  // the autopilot prints a line per finished ride (the ride bench turns it off)
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    double screenshotAt = 0.0;
    std::optional<std::string> telemetry;
    bool showFps = false;
    bool touch = false;  // drive with the on-screen controls whatever the keyboard does
    std::vector<std::string> args;  // arguments of the profile and bench commands
};

// Returns the options, or sets `error` and returns nullopt.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& argv, std::string& error);
const char* UsageText();
