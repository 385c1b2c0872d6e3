#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ParseSeed(const std::string& s, unsigned long long& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

const char* UsageText() {
    return "usage: taxi [options]                play (a window; headless when there is no display)\n"
           "       taxi profile dump | get KEY | set KEY int|float|string VALUE\n"
           "       taxi bench [core|prefs|physics|render|city|ride]\n"
           "options:\n"
           "  --headless            no window and no audio device\n"
           "  --data-dir DIR        profile, caches, analytics.jsonl, debug.log\n"
           "  --scene NAME          start in a named scene instead of the splash\n"
           "  --seconds S           stop after S seconds of frame time\n"
           "  --fixed-dt S          frame time of a headless run (default 1/60)\n"
           "  --seed N              random seed\n"
           "  --autoplay            the built-in driver plays the scene\n"
           "  --script FILE         timed input and interface actions\n"
           "  --screenshot FILE     write a PNG of the frame at game time --at S\n"
           "  --at S                when to take the screenshot (default 0)\n"
           "  --telemetry FILE      one JSON object per second of game time\n"
           "  --fps                 show the frame-time overlay\n"
           "  --touch               drive with the on-screen controls (phone mapping)\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& argv, std::string& error) {
    Options o;
    size_t i = 0;
    if (!argv.empty() && argv[0] == "profile") {
        o.command = Options::Command::Profile;
        i = 1;
    } else if (!argv.empty() && argv[0] == "bench") {
        o.command = Options::Command::Bench;
        i = 1;
    }
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argv.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        return argv[++i];
    };
    for (; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "--help" || a == "-h") {
            o.command = Options::Command::Help;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fps") {
            o.showFps = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--data-dir" || a == "--scene" || a == "--script" || a == "--screenshot" ||
                   a == "--telemetry") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a non-empty value";
                return std::nullopt;
            }
            if (a == "--data-dir") o.dataDir = *v;
            if (a == "--scene") o.scene = *v;
            if (a == "--script") o.script = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--telemetry") o.telemetry = *v;
        } else if (a == "--seconds" || a == "--fixed-dt" || a == "--at") {
            auto v = value(a);
            if (!v) return std::nullopt;
            double d;
            if (!ParseDouble(*v, d) || d < 0 || (a == "--fixed-dt" && (d <= 0 || d > 1))) {
                error = a + ": '" + *v + "' is not a valid number of seconds";
                return std::nullopt;
            }
            if (a == "--seconds") o.seconds = d;
            if (a == "--fixed-dt") o.fixedDt = d;
            if (a == "--at") o.screenshotAt = d;
        } else if (a == "--seed") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (!ParseSeed(*v, o.seed)) {
                error = "--seed: '" + *v + "' is not a non-negative integer";
                return std::nullopt;
            }
        } else if (o.command != Options::Command::Play && !a.starts_with("--")) {
            o.args.push_back(a);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.command == Options::Command::Profile) {
        bool ok = (o.args.size() == 1 && o.args[0] == "dump") || (o.args.size() == 2 && o.args[0] == "get") ||
                  (o.args.size() == 4 && o.args[0] == "set");
        if (!ok) {
            error = "profile: expected 'dump', 'get KEY' or 'set KEY int|float|string VALUE'";
            return std::nullopt;
        }
    }
    return o;
}
