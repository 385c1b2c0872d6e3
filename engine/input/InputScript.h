#pragma once
// A script of timed input and interface actions (`taxi --script FILE`), one
// action a line; '#' starts a comment, blank lines are skipped:
//
//   0.5  key down W             key names as SDL names them ("Left Ctrl", "Space")
//   3.0  key up W
//   1.0  axis Vertical 1        hold a named axis at a value in -1..1 ...
//   4.0  axis Vertical release  ... until changed or released
//   2.0  click PauseButton      click the interactable widget with that object name
//   2.0  pointer down 960 540   reference 1920x1080 coordinates, origin bottom-left
//   2.1  pointer drag 980 540   (as the engine counts them: y grows upwards);
//   2.2  pointer up 980 540     scaled to the screen; "finger N" (0-9) may follow
//   9.0  quit
//   5.0  wait                   does nothing; marks a time for the reader
//
// Times are seconds of frame time since start (the clock `--seconds` counts), so
// a script keeps running while a pause screen holds the time scale at 0. Lines
// may come in any order; actions run in time order, equal times in file order.
// Loaded by the app, handed to InputService::AddDriver, which runs the actions
// that are due at the start of each frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputDriver.h"

namespace engine {

enum class ScriptVerb { KeyDown, KeyUp, Axis, Click, PointerDown, PointerDrag, PointerUp, Quit, Wait };

struct ScriptAction {
    double time = 0;  // seconds of frame time
    ScriptVerb verb = ScriptVerb::Wait;
    std::string name;  // key (canonical), axis or object name
    float value = 0;   // Axis: NaN releases
    Vector2 point;     // Pointer*: reference pixels (1920x1080, origin bottom-left)
    int finger = 0;    // Pointer*
    int line = 0;      // 1-based line in the source, for messages
};

class InputScript : public InputDriver {
public:
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLines = 100000;
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr double kMaxTime = 1e7;  // seconds (about four months)
    static constexpr float kReferenceWidth = 1920.0f, kReferenceHeight = 1080.0f;

    // Parses a whole script. On any bad line returns null and appends one message
    // per bad line to `errors`, each "source:line: reason".
    static std::unique_ptr<InputScript> Parse(std::string_view text, const std::string& source,
                                              std::vector<std::string>& errors);
    static std::unique_ptr<InputScript> Load(const std::filesystem::path& file,
                                             std::vector<std::string>& errors);

    // Clicks by object name go here (the interface's click-by-name); it returns
    // false when no interactable widget has that name.
    void SetClickHandler(std::function<bool(const std::string& objectName)> handler);

    // Runs every action due by `frameTime`.
    void BeforeInput(double frameTime) override;

    const std::vector<ScriptAction>& actions() const { return actions_; }
    const std::string& source() const { return source_; }
    bool finished() const { return next_ >= actions_.size(); }

private:
    InputScript() = default;
    void Run(const ScriptAction& a);

    std::string source_;
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::function<bool(const std::string&)> click_;
};

}  // namespace engine
