/*
 * Turns the argument words into an Options value, or into an error text and no options.
 * ParseCommandLine takes an optional command word first, then walks the remaining words once,
 * sharing one index with its value reader, and checks the rules that join several flags after the
 * walk, so flag order does not matter to them. The small parsers test characters before
 * converting, because the library conversions accept more than the command line allows.
 * CheckOptionPaths is a separate step that looks at the disk; parsing does not.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Works for negative char values too, which bytes of non-ASCII text can have and for which
// std::isdigit is undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal: digits with at most one point, an optional exponent; a
// leading minus only when `allowMinus`. strtod alone would also take leading
// spaces, hex, "inf" and "nan".
bool IsPlainDecimal(const std::string& s, bool allowMinus) {
    // The index only moves forward, so whatever is left unread decides the result: in "1.2.3" the
    // second point stops the digit loop at index 3, and the length test at the end fails.
    size_t i = 0;
    if (allowMinus && i < s.size() && s[i] == '-') ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size() && (IsDigit(s[i]) || (s[i] == '.' && !point)); ++i) {
        if (s[i] == '.')
            point = true;
        else
            ++digits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "", "-" and "."
    // fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i) ++expDigits;
        // "1e" and "1e+" are refused here; strtod would read the 1 and silently ignore the rest.
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    if (!IsPlainDecimal(s, true)) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure. "1e999" has the right shape and is turned down by this check.
    errno = 0;
    out = std::strtod(s.c_str(), nullptr);
    return errno == 0 && std::isfinite(out);
}

// The digit test also keeps out a sign: strtoull would accept "-1" and wrap it to the largest
// value.
bool ParseSeed(const std::string& s, unsigned long long& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0;
}

// "WxH": two plain decimal integers joined by a lower-case x.
bool ParseSize(const std::string& s, int& width, int& height) {
    // Splits at the first x. In "1x2x3" the height part becomes "2x3", which then fails the digit
    // test.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const std::string& digits, int& out) {
        // At most five digits means at most 99999, so std::stoi cannot throw for a value out of
        // range. The real size limits are applied by the caller.
        if (digits.empty() || digits.size() > 5) return false;
        for (char c : digits)
            if (!IsDigit(c)) return false;
        out = std::stoi(digits);
        return true;
    };
    // The width may already be written when the height fails, so both outputs count only when the
    // result is true.
    return number(s.substr(0, x), width) && number(s.substr(x + 1), height);
}

// A count of at least 1 and at most a million.
bool ParseCount(const std::string& s, int& out) {
    // Seven digits hold the upper limit of 1000000 and still fit an int, so std::stoi cannot
    // overflow; 9999999 converts and is then refused by the range test.
    if (s.empty() || s.size() > 7) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    out = std::stoi(s);
    return out >= 1 && out <= 1000000;
}

}  // namespace

// The limits in this text are typed by hand, as they are in the error messages below, so a change
// to the bounds in Options has to be repeated in both.
const char* UsageText() {
    return "usage: taxi [options]                play (a window; headless when there is no display)\n"
           "       taxi profile dump | get KEY | set KEY int|float|string VALUE\n"
           "       taxi settings                 the settings in force\n"
           "       taxi customisation FILE       the saved customisation file's record as JSON, or null\n"
           "       taxi bench [core|prefs|physics|render|city|ride]\n"
           "options:\n"
           "  --headless            no window and no audio device\n"
           "  --data-dir DIR        profile, caches, analytics.jsonl, debug.log\n"
           "  --scene NAME          start in a named scene instead of the splash\n"
           "  --seconds S           stop after S seconds of frame time\n"
           "  --fixed-dt S          frame time of a headless run, 0.0001 to 1 (default 1/60)\n"
           "  --seed N              random seed\n"
           "  --autoplay            the built-in driver plays: from the splash through the menus, then "
           "rides\n"
           "  --autodrive           the built-in driver drives the rides and leaves the menus to --script\n"
           "  --autoplay-home N     after N delivered rides the driver goes Home and plays the\n"
           "                        menus into the next run (with --autoplay or --autodrive)\n"
           "  --script FILE         timed input and interface actions\n"
           "  --screenshot FILE     write a PNG of the frame at game time --at S\n"
           "  --at S                when to take the screenshot (default 0; not past --seconds)\n"
           "  --telemetry FILE      one JSON object per second of game time\n"
           "  --size WxH            window or headless frame size, 320x240 to 7680x4320 (default 1280x720)\n"
           "  --settings FILE       settings instead of <data-dir>/settings.json\n"
           "  --fps                 show the frame-time overlay\n"
           "  --touch               drive with the on-screen controls (phone mapping)\n";
}

// A command word counts only in first place; with none, the command stays Play and the walk starts
// at word 0 instead of 1.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& argv, std::string& error) {
    Options o;
    size_t i = 0;
    if (!argv.empty() && argv[0] == "profile") {
        o.command = Options::Command::Profile;
        i = 1;
    } else if (!argv.empty() && argv[0] == "bench") {
        o.command = Options::Command::Bench;
        i = 1;
    } else if (!argv.empty() && argv[0] == "settings") {
        o.command = Options::Command::Settings;
        i = 1;
    } else if (!argv.empty() && argv[0] == "customisation") {
        o.command = Options::Command::Customisation;
        i = 1;
    }
    // Reads the word after the current flag. Only a double dash marks a flag, so "-1" is passed on
    // and it is the number parser or range test that rejects it.
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argv.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // "--scene --seed 3" is a forgotten value, not a scene named "--seed".
        if (argv[i + 1].starts_with("--")) {
            error = flag + " needs a value, not the flag '" + argv[i + 1] + "'";
            return std::nullopt;
        }
        // Advancing the shared index here makes the loop's own step land on the word after the
        // value.
        return argv[++i];
    };
    for (; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "--help" || a == "-h") {
            // The walk goes on after this, so a bad flag later still gives an error. Replacing the
            // command also skips its argument check below, which lets `taxi profile --help`
            // through.
            o.command = Options::Command::Help;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autodrive") {
            // Turns the driver on and its menu play off. As --autoplay never sets the menu switch
            // back, giving both flags in either order leaves the menus to the script.
            o.autoplay = true;
            o.autoplayMenus = false;
        } else if (a == "--fps") {
            o.showFps = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--data-dir" || a == "--scene" || a == "--script" || a == "--screenshot" ||
                   a == "--telemetry" || a == "--settings") {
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
            if (a == "--settings") o.settings = *v;
        } else if (a == "--seconds" || a == "--fixed-dt" || a == "--at") {
            auto v = value(a);
            if (!v) return std::nullopt;
            double d;
            // The minus passes ParseDouble and is refused here, with the same message as malformed
            // text. Zero is accepted: --seconds 0 ends the run after its first frame.
            if (!ParseDouble(*v, d) || d < 0) {
                error = a + ": '" + *v + "' is not a valid number of seconds";
                return std::nullopt;
            }
            if (a == "--fixed-dt" && (d < Options::kMinFixedDt || d > Options::kMaxFixedDt)) {
                // Below the bound a run of any length would take practically forever.
                error = "--fixed-dt: '" + *v + "' is outside 0.0001 to 1 seconds";
                return std::nullopt;
            }
            if (a == "--seconds") o.seconds = d;
            if (a == "--fixed-dt") o.fixedDt = d;
            if (a == "--at") o.screenshotAt = d;
        } else if (a == "--size") {
            auto v = value(a);
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            if (!ParseSize(*v, w, h)) {
                error = "--size: '" + *v + "' is not WIDTHxHEIGHT in whole pixels (e.g. 1600x720)";
                return std::nullopt;
            }
            // Both edges are allowed, so 320x240 and 7680x4320 pass. The options are assigned
            // after this test, once both numbers are known to be good.
            if (w < Options::kMinWidth || w > Options::kMaxWidth || h < Options::kMinHeight ||
                h > Options::kMaxHeight) {
                error = "--size: '" + *v + "' is outside 320x240 to 7680x4320";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--autoplay-home") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (!ParseCount(*v, o.autoplayHomeAfter)) {
                error = "--autoplay-home: '" + *v + "' is not a number of rides from 1 to 1000000";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (!ParseSeed(*v, o.seed)) {
                error = "--seed: '" + *v + "' is not a non-negative decimal integer of at most 64 bits";
                return std::nullopt;
            }
        } else if ((o.command == Options::Command::Profile || o.command == Options::Command::Bench ||
                    o.command == Options::Command::Customisation) &&
                   !a.starts_with("--")) {
            // Plain words are collected for these three commands alone; Play and Settings report
            // them as unknown. A single dash is allowed, so `profile set KEY int -5` reaches the
            // profile command with its value intact.
            o.args.push_back(a);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.command == Options::Command::Profile) {
        // Checks the shape only: "set" needs three words after it, but whether the type word or
        // the value makes sense is not tested here.
        bool ok = (o.args.size() == 1 && o.args[0] == "dump") || (o.args.size() == 2 && o.args[0] == "get") ||
                  (o.args.size() == 4 && o.args[0] == "set");
        if (!ok) {
            error = "profile: expected 'dump', 'get KEY' or 'set KEY int|float|string VALUE'";
            return std::nullopt;
        }
    }
    if (o.command == Options::Command::Customisation && o.args.size() != 1) {
        error = "customisation: expected one FILE";
        return std::nullopt;
    }
    // Tested after the walk because --autoplay may come later on the line than --autoplay-home.
    if (o.autoplayHomeAfter > 0 && !o.autoplay) {
        error = "--autoplay-home needs --autoplay or --autodrive";
        return std::nullopt;
    }
    if (o.screenshotAt && !o.screenshot) {
        error = "--at needs --screenshot";
        return std::nullopt;
    }
    // Equal times are allowed, since the frame loop takes the picture before it tests for the end.
    // Without --seconds there is no end to compare with.
    if (o.screenshotAt && o.seconds && *o.screenshotAt > *o.seconds) {
        error = "--at " + std::to_string(*o.screenshotAt) + " is past the end of the run (--seconds " +
                std::to_string(*o.seconds) + "); the screenshot would never be taken";
        return std::nullopt;
    }
    return o;
}

bool CheckOptionPaths(const Options& o, std::string& error) {
    if (o.screenshot) {
        namespace fs = std::filesystem;
        fs::path folder = fs::path(*o.screenshot).parent_path();
        // A bare name such as "shot.png" has an empty parent path, which stands for the current
        // folder.
        if (folder.empty()) folder = ".";
        // With an error code, is_directory returns false for a missing or unreadable path instead
        // of throwing.
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            error = "--screenshot: the folder '" + folder.string() + "' does not exist";
            return false;
        }
        if (fs::is_directory(*o.screenshot, ec)) {
            error = "--screenshot: '" + *o.screenshot + "' is a folder";
            return false;
        }
    }
    return true;
}
