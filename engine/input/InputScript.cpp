/*
 * Turns script text into a time-sorted list of actions and plays them back against the frame
 * clock. Load reads a file and passes its text to Parse, which splits each line into words and has
 * ParseLine check them and fill one ScriptAction. A script with any bad line is refused as a
 * whole, so Run meets only checked actions. At each frame BeforeInput walks next_ through the
 * sorted list and Run sends the due actions to Input, the click handler or Application.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/detail/InputState.h"
#include "engine/input/detail/KeyNames.h"

namespace engine {
namespace {

// Limits the messages for a badly broken file; further bad lines are only counted.
constexpr size_t kMaxReportedErrors = 50;

// Accepts the text only if all of it is one finite number, so "1.5s" is refused.
std::optional<double> Number(std::string_view t) {
    // from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The finite test is needed because from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Splits at spaces and tabs. The pieces are views into the caller's text and hold only while it
// lives; ParseLine copies what an action keeps.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave an empty piece, which is skipped here.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Rebuilds a name of several words from tokens from..to-1 with single spaces, so extra blanks
// between "Left" and "Ctrl" don't matter.
std::string Join(const std::vector<std::string_view>& t, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        if (i > from) s += ' ';
        s += t[i];
    }
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which bytes above 127 can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Parses one line with a comment already cut off; returns the reason when it is bad.
std::optional<std::string> ParseLine(const std::vector<std::string_view>& t, ScriptAction& a) {
    // Parse skips lines without tokens, so t[0] exists. On failure the action may be half filled,
    // and the caller drops it.
    std::optional<double> time = Number(t[0]);
    if (!time) return "'" + std::string(t[0]) + "' is not a time in seconds";
    if (*time < 0 || *time > InputScript::kMaxTime) return "time " + std::string(t[0]) + " is out of range";
    a.time = *time;
    if (t.size() < 2) return std::string("an action must follow the time");
    std::string verb = Lower(t[1]);
    size_t n = t.size();

    if (verb == "key") {
        if (n < 4) return std::string("expected 'key down NAME' or 'key up NAME'");
        std::string dir = Lower(t[2]);
        if (dir != "down" && dir != "up")
            return "expected 'down' or 'up' after 'key', not '" + std::string(t[2]) + "'";
        // Everything after the direction is the key name, so names with spaces need no quotes.
        std::string name = Join(t, 3, n);
        const std::string& key = detail::CanonicalKeyName(name);
        if (key.empty()) return "unknown key '" + name + "'";
        a.verb = dir == "down" ? ScriptVerb::KeyDown : ScriptVerb::KeyUp;
        // Stores the canonical spelling, so Run can inject it without a second lookup failing on a
        // variant.
        a.name = key;
        return std::nullopt;
    }
    if (verb == "axis") {
        if (n < 4) return std::string("expected 'axis NAME VALUE'");
        // The last token is the value and all between it and the verb is the name: "1.0 axis Mouse
        // X 0.5" has five tokens, and tokens 2 and 3 form "Mouse X".
        std::string name = Join(t, 2, n - 1);
        if (!detail::InputState::IsAxisName(name)) return "unknown axis '" + name + "'";
        a.verb = ScriptVerb::Axis;
        a.name = name;
        if (Lower(t[n - 1]) == "release") {
            // NaN carries the release through to InjectAxis. Number refuses a written "nan", so
            // only the word "release" leads here.
            a.value = std::numeric_limits<float>::quiet_NaN();
            return std::nullopt;
        }
        std::optional<double> v = Number(t[n - 1]);
        if (!v || *v < -1.0 || *v > 1.0)
            return "axis value '" + std::string(t[n - 1]) + "' is not a number in -1..1 (or 'release')";
        a.value = static_cast<float>(*v);
        return std::nullopt;
    }
    if (verb == "click") {
        if (n < 3) return std::string("expected 'click OBJECTNAME'");
        a.verb = ScriptVerb::Click;
        a.name = Join(t, 2, n);
        return std::nullopt;
    }
    if (verb == "pointer") {
        // Five tokens are time, verb, direction, X and Y; "finger N" makes seven.
        if (n != 5 && n != 7)
            return std::string("expected 'pointer down|drag|up X Y' with an optional 'finger N'");
        std::string dir = Lower(t[2]);
        if (dir == "down")
            a.verb = ScriptVerb::PointerDown;
        else if (dir == "drag")
            a.verb = ScriptVerb::PointerDrag;
        else if (dir == "up")
            a.verb = ScriptVerb::PointerUp;
        else
            return "expected 'down', 'drag' or 'up' after 'pointer', not '" + std::string(t[2]) + "'";
        std::optional<double> x = Number(t[3]), y = Number(t[4]);
        if (!x || !y) return std::string("pointer coordinates must be numbers");
        if (*x < 0 || *x > InputScript::kReferenceWidth || *y < 0 || *y > InputScript::kReferenceHeight)
            return "pointer (" + std::string(t[3]) + ", " + std::string(t[4]) +
                   ") is outside the 1920x1080 reference screen";
        // Kept in reference pixels; Run scales the point when the action is due.
        a.point = Vector2(static_cast<float>(*x), static_cast<float>(*y));
        if (n == 7) {
            std::optional<double> f = Number(t[6]);
            // The floor comparison refuses fractions such as 1.5, which the cast below would
            // silently cut to 1.
            if (Lower(t[5]) != "finger" || !f || *f < 0 || *f > 9 || *f != std::floor(*f))
                return std::string("expected 'finger N' with N from 0 to 9 after the coordinates");
            a.finger = static_cast<int>(*f);
        }
        return std::nullopt;
    }
    if (verb == "quit" || verb == "wait") {
        if (n != 2) return "nothing may follow '" + verb + "'";
        a.verb = verb == "quit" ? ScriptVerb::Quit : ScriptVerb::Wait;
        return std::nullopt;
    }
    return "unknown action '" + std::string(t[1]) + "' (key, axis, click, pointer, quit or wait)";
}

}  // namespace

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, const std::string& source,
                                                std::vector<std::string>& errors) {
    size_t bad = 0;
    // Counts every bad line but stores a message only for the first kMaxReportedErrors.
    auto fail = [&](size_t line, const std::string& reason) {
        if (++bad <= kMaxReportedErrors)
            errors.push_back(source + ":" + std::to_string(line) + ": " + reason);
    };
    if (text.size() > kMaxBytes) {
        errors.push_back(source + ": the script is larger than " + std::to_string(kMaxBytes) + " bytes");
        return nullptr;
    }
    // The constructor is private, so make_unique can't call it.
    std::unique_ptr<InputScript> script(new InputScript());
    script->source_ = source;
    size_t lineNo = 0, pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the newline. For a last line without one, pos ends up past the text and the
        // loop stops; a final newline adds no extra empty line.
        pos = end + 1;
        // Counts blank and comment lines too, so the numbers in messages match the file. Going
        // over the limit ends parsing at once, unlike a bad line.
        if (++lineNo > kMaxLines) {
            errors.push_back(source + ": the script has more than " + std::to_string(kMaxLines) + " lines");
            return nullptr;
        }
        // Drops the carriage return of Windows line endings, which would otherwise stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineLength) {
            fail(lineNo, "the line is longer than " + std::to_string(kMaxLineLength) + " characters");
            continue;
        }
        if (line.find('\0') != std::string_view::npos) {
            fail(lineNo, "the line holds a NUL byte");
            continue;
        }
        // The comment is cut before splitting, wherever the '#' stands, so no name can contain
        // one.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> tokens = Split(line);
        if (tokens.empty()) continue;
        ScriptAction a;
        a.line = static_cast<int>(lineNo);
        // A bad line doesn't stop the loop, so one run reports the mistakes of the whole script.
        if (auto reason = ParseLine(tokens, a))
            fail(lineNo, *reason);
        else
            script->actions_.push_back(std::move(a));
    }
    // With 53 bad lines, errors gets 50 messages and then "3 more bad lines".
    if (bad > kMaxReportedErrors)
        errors.push_back(source + ": " + std::to_string(bad - kMaxReportedErrors) + " more bad lines");
    if (bad) return nullptr;
    // BeforeInput stops at the first action that isn't due, so the list must be in time order; the
    // stable sort keeps file order for equal times.
    std::stable_sort(script->actions_.begin(), script->actions_.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    return script;
}

std::unique_ptr<InputScript> InputScript::Load(const std::filesystem::path& file,
                                               std::vector<std::string>& errors) {
    const std::string name = file.string();
    std::error_code ec;
    // The overload with an error code returns false instead of throwing, so a missing path and a
    // directory both end in this message.
    if (!std::filesystem::is_regular_file(file, ec)) {
        errors.push_back(name + ": no such script file");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(name + ": cannot be read");
        return nullptr;
    }
    // Read one byte past the limit, so a file that grows while we look is still caught.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer is the normal case; the text is cut to the bytes actually
    // read.
    text.resize(static_cast<size_t>(in.gcount()));
    // Only bad() signals a read error here: reaching the end early also sets the fail bit, so
    // testing the stream itself would reject every normal file.
    if (in.bad()) {
        errors.push_back(name + ": cannot be read");
        return nullptr;
    }
    return Parse(text, name, errors);
}

void InputScript::SetClickHandler(std::function<bool(const std::string&)> handler) {
    click_ = std::move(handler);
}

// Runs all actions that have come due, so a long frame catches up on several at once. next_ only
// moves forward, and each action runs once. The tolerance lets an action at 0.5 run when the
// summed time is 0.4999999999.
void InputScript::BeforeInput(double frameTime) {
    constexpr double kEpsilon = 1e-9;  // frame times are sums of float steps
    while (next_ < actions_.size() && actions_[next_].time <= frameTime + kEpsilon) Run(actions_[next_++]);
}

void InputScript::Run(const ScriptAction& a) {
    auto where = [&] { return "Input script " + source_ + ":" + std::to_string(a.line) + ": "; };
    // Uses the screen size at the moment the action runs: on a 1280x720 screen the reference point
    // (960, 540) becomes (640, 360).
    auto pixels = [&] {
        return Vector2(a.point.x * static_cast<float>(Screen::width()) / kReferenceWidth,
                       a.point.y * static_cast<float>(Screen::height()) / kReferenceHeight);
    };
    switch (a.verb) {
        case ScriptVerb::KeyDown:
            Input::InjectKey(a.name, true);
            break;
        case ScriptVerb::KeyUp:
            Input::InjectKey(a.name, false);
            break;
        case ScriptVerb::Axis:
            Input::InjectAxis(a.name, a.value);
            break;
        case ScriptVerb::PointerDown:
            Input::InjectPointerDown(a.finger, pixels());
            break;
        case ScriptVerb::PointerDrag:
            Input::InjectPointerMove(a.finger, pixels());
            break;
        case ScriptVerb::PointerUp:
            Input::InjectPointerUp(a.finger, pixels());
            break;
        // The handler is called right here, while keys and pointer events are queued. A missing
        // handler or an unknown name gives a warning, and the script goes on.
        case ScriptVerb::Click:
            if (!click_)
                Debug::LogWarning(where() + "nothing handles clicks; 'click " + a.name + "' skipped");
            else if (!click_(a.name))
                Debug::LogWarning(where() + "no interactable widget named '" + a.name + "'");
            break;
        case ScriptVerb::Quit:
            Application::Quit();
            break;
        // Nothing to do, but the action still counts for finished(), so a wait at the end keeps
        // the script unfinished until its time.
        case ScriptVerb::Wait:
            break;
    }
}

}  // namespace engine
