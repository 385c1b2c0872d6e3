#pragma once
// The taxi command line: parsed into Options; a bad flag or value is reported
// as an error text, and the program exits with status 2. Parsing is strict:
// numbers are plain decimals (no spaces, signs where none belong, hex or
// infinities), a flag's value is never another flag, and every bound is
// checked before the game starts, so a run never starts only to fail or hang.
#include <optional>
#include <string>
#include <vector>

struct Options {
    enum class Command { Play, Profile, Bench, Settings, Customisation, Help } command = Command::Play;
    // Frame times a headless run may step by, seconds.
    static constexpr double kMinFixedDt = 1e-4;
    static constexpr double kMaxFixedDt = 1.0;
    // Window or headless frame sizes, pixels: from a small phone to an 8K screen.
    static constexpr int kMinWidth = 320, kMaxWidth = 7680;
    static constexpr int kMinHeight = 240, kMaxHeight = 4320;

    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> scene;
    std::optional<double> seconds;
    double fixedDt = 1.0 / 60.0;
    unsigned long long seed = 1;
    int width = 1280, height = 720;  // --size: the window's or the headless frame's pixels
    bool autoplay = false;
    bool autoplayMenus = true;  // the autopilot taps its way through the menus (--autodrive: only drives)
    int autoplayHomeAfter = 0;  // --autoplay-home: delivered rides before it goes Home (0: never)
    bool autoplayLines = true;  // the autopilot prints a line per finished ride (the ride bench turns it off)
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::optional<double> screenshotAt;
    std::optional<std::string> telemetry;
    std::optional<std::string> settings;  // settings file instead of <data-dir>/settings.json
    bool showFps = false;
    bool touch = false;             // drive with the on-screen controls whatever the keyboard does
    std::vector<std::string> args;  // arguments of the profile, bench and customisation commands

    double ScreenshotAt() const { return screenshotAt.value_or(0.0); }
};

// Returns the options, or sets `error` and returns nullopt.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& argv, std::string& error);
// Checks what the options name on disk before anything starts: the
// screenshot's folder must exist. False with `error` set otherwise.
bool CheckOptionPaths(const Options& options, std::string& error);
const char* UsageText();
