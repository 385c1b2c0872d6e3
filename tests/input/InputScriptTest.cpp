/*
 * Tests input scripts in two stages. The parser tests turn text into actions or error messages and
 * need no engine. The run tests hand a parsed script to the input service as a driver, then let
 * frames pass while a probe and a click handler record when each action arrives. The click handler
 * must be set before the script is moved into the service.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "InputFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "tests/support/TempFolder.h"

using engine::Input;
using engine::InputScript;
using engine::ScriptAction;
using engine::ScriptVerb;
using engine::Vector2;

namespace {

// The message after EXPECT_TRUE is evaluated only on failure, so front() is not reached while the
// list is empty.
std::unique_ptr<InputScript> ParseOk(const std::string& text) {
    std::vector<std::string> errors;
    auto script = InputScript::Parse(text, "s.txt", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return script;
}

// Words and key names match in any case and with any spacing, and key names come back in SDL's
// spelling: "left ctrl" is stored as "Left Ctrl". An axis name may contain a space, so in "Mouse X
// -0.25" only the last word is the value.
TEST(InputScriptParse, AcceptsEveryDocumentedForm) {
    struct Case {
        const char* line;
        ScriptVerb verb;
        const char* name;
        float value;
        Vector2 point;
        int finger;
    };
    const Case cases[] = {
        {"0.5  key down W            # key names as SDL names them", ScriptVerb::KeyDown, "W", 0, {}, 0},
        {"3.0\tkey up   w", ScriptVerb::KeyUp, "W", 0, {}, 0},
        {"1 key down left ctrl", ScriptVerb::KeyDown, "Left Ctrl", 0, {}, 0},
        {"1.0  axis Vertical 1", ScriptVerb::Axis, "Vertical", 1, {}, 0},
        {"1.0  axis Mouse X -0.25", ScriptVerb::Axis, "Mouse X", -0.25f, {}, 0},
        {"2.0  click PauseButton", ScriptVerb::Click, "PauseButton", 0, {}, 0},
        {"2.0  pointer down 960 540", ScriptVerb::PointerDown, "", 0, {960, 540}, 0},
        {"2.1  pointer drag 1920 0 finger 2", ScriptVerb::PointerDrag, "", 0, {1920, 0}, 2},
        {"2.2  POINTER UP 10.5 20", ScriptVerb::PointerUp, "", 0, {10.5f, 20}, 0},
        {"9.0  quit", ScriptVerb::Quit, "", 0, {}, 0},
        {"5 wait", ScriptVerb::Wait, "", 0, {}, 0},
    };
    for (const Case& c : cases) {
        auto script = ParseOk(std::string("# a comment line\n\n") + c.line + "\r\n");
        ASSERT_TRUE(script) << c.line;
        ASSERT_EQ(script->actions().size(), 1u) << c.line;
        const ScriptAction& a = script->actions()[0];
        EXPECT_EQ(a.verb, c.verb) << c.line;
        EXPECT_EQ(a.name, c.name) << c.line;
        EXPECT_FLOAT_EQ(a.value, c.value) << c.line;
        EXPECT_EQ(a.point, c.point) << c.line;
        EXPECT_EQ(a.finger, c.finger) << c.line;
        EXPECT_EQ(a.line, 3) << c.line;
    }
    auto release = ParseOk("4 axis Vertical release");
    // Release is stored as NaN, the value that makes InjectAxis let go of an axis. NaN equals
    // nothing, itself included, so isnan is needed here.
    EXPECT_TRUE(std::isnan(release->actions()[0].value));

    // Any order in the file; run in time order, equal times in file order.
    auto ordered = ParseOk("2 key down A\n1 key down B\n2 key down C\n");
    // An ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(ordered->actions().size(), 3u);
    EXPECT_EQ(ordered->actions()[0].name, "B");
    EXPECT_EQ(ordered->actions()[1].name, "A");
    EXPECT_EQ(ordered->actions()[2].name, "C");
}

TEST(InputScriptParse, RejectsBadLinesWithFileLineAndReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"soon key down W", "is not a time"},
        {"-1 key down W", "out of range"},
        {"nan quit", "is not a time"},
        {"1e9 quit", "out of range"},
        {"1.0", "an action must follow"},
        {"1 jump", "unknown action 'jump'"},
        {"1 key press W", "expected 'down' or 'up'"},
        {"1 key down", "expected 'key down NAME'"},
        {"1 key down Wibble", "unknown key 'Wibble'"},
        {"1 axis Vertical", "expected 'axis NAME VALUE'"},
        {"1 axis Sideways 1", "unknown axis 'Sideways'"},
        {"1 axis Vertical 2", "not a number in -1..1"},
        {"1 axis Vertical 1x", "not a number in -1..1"},
        {"1 click", "expected 'click OBJECTNAME'"},
        {"1 pointer down 960", "expected 'pointer down|drag|up X Y'"},
        {"1 pointer tap 1 1", "expected 'down', 'drag' or 'up'"},
        {"1 pointer down x 1", "must be numbers"},
        {"1 pointer down 1921 0", "outside the 1920x1080"},
        {"1 pointer down 5 -1", "outside the 1920x1080"},
        {"1 pointer down 5 5 finger 10", "finger N"},
        {"1 pointer down 5 5 thumb 1", "finger N"},
        {"1 quit now", "nothing may follow 'quit'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto script = InputScript::Parse(std::string("0 wait\n") + c.line + "\n", "bad.txt", errors);
        EXPECT_FALSE(script) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with position 0 can match only at the start of the string, so this tests for a
        // prefix.
        EXPECT_EQ(errors[0].rfind("bad.txt:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }

    // Every bad line is reported, not only the first.
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("1 quit\nx\n2 quit\ny\n", "two.txt", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("two.txt:4: ", 0), 0u);

    // Bounds on the whole file.
    errors.clear();
    // The text is a single long comment, so its size is reported and not some fault in an action.
    EXPECT_FALSE(InputScript::Parse(std::string(InputScript::kMaxBytes + 1, '#'), "big.txt", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("larger than"), std::string::npos);
    errors.clear();
    EXPECT_FALSE(InputScript::Parse(std::string(InputScript::kMaxLines + 1, '\n'), "long.txt", errors));
    EXPECT_NE(errors.at(0).find("more than"), std::string::npos);
    errors.clear();
    EXPECT_FALSE(InputScript::Parse("1 click " + std::string(5000, 'a'), "wide.txt", errors));
    EXPECT_NE(errors.at(0).find("wide.txt:1: the line is longer"), std::string::npos);
    errors.clear();
    // The length is passed because the constructor would otherwise stop at the NUL: six characters
    // of "1 quit" plus the NUL make 7.
    EXPECT_FALSE(InputScript::Parse(std::string("1 quit\0", 7), "nul.txt", errors));
    EXPECT_NE(errors.at(0).find("NUL"), std::string::npos);
    errors.clear();
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/script.txt", errors));
    EXPECT_NE(errors.at(0).find("no such script file"), std::string::npos);
}

class InputScriptRun : public inputtest::InputTest {};

TEST_F(InputScriptRun, FiresActionsAtTheirFrameTimes) {
    // Scripts use 1920x1080 coordinates, so this screen scales them by 2/3: 960, 540 becomes 640,
    // 360 and 1920 becomes 1280.
    engine::Screen::SetSize(1280, 720);
    const testkit::TempFolder dir("taxi-input-script-test");
    {
        // The stream closes at the end of this block, so the whole text is on disk before Load
        // reads it.
        std::ofstream f(dir / "run.txt");
        f << "0.25 click PauseButton\n"
             "0.3  click Missing\n"
             "0.5  key down W\n"
             "0.5  pointer down 960 540\n"
             "1.0  key up W\n"
             "1.0  pointer up 1920 0\n"
             "0.75 axis Vertical -0.5\n"
             "2.0  quit\n";
    }
    std::vector<std::string> errors;
    auto script = InputScript::Load(dir / "run.txt", errors);
    ASSERT_TRUE(script) << errors.at(0);

    std::vector<std::pair<std::string, double>> clicks;
    script->SetClickHandler([&](const std::string& name) {
        clicks.push_back({name, engine::Time::unscaledTime()});
        // False for "Missing" makes the script log a message with its file and line. The click is
        // still recorded above, so two are expected.
        return name == "PauseButton";
    });
    // Kept because the move below empties the unique_ptr, and finished() is asked for at the end.
    InputScript* raw = script.get();
    input->AddDriver(std::move(script));

    double wDown = -1, wUp = -1, touchAt = -1, axisAt = -1;
    Vector2 began, ended;
    probe->onUpdate = [&] {
        double now = engine::Time::unscaledTime();
        if (Input::GetKeyDown("W")) wDown = now;
        if (Input::GetKeyUp("W")) wUp = now;
        // The axis holds its value, so only the first frame is recorded. An injected value is not
        // smoothed, which makes the exact comparison with -0.5 work.
        if (axisAt < 0 && Input::GetAxis("Vertical") == -0.5f) axisAt = now;
        for (const auto& t : Input::touches()) {
            if (t.phase == engine::TouchPhase::Began) began = t.position, touchAt = now;
            if (t.phase == engine::TouchPhase::Ended) ended = t.position;
        }
    };
    // Drops earlier messages, so the search below can only find one from this run.
    engine::Debug::ClearCaptured();
    engine::Time::SetTimeScale(0.0f);  // a paused game: the script still runs on frame time
    // Five seconds is only an upper limit: the quit at 2.0 ends the run, which the clock check
    // below confirms.
    engine.RunFor(5.0, kDt);

    // Each action lands in the first frame at or after its time.
    auto inFrameOf = [](double seen, double due) { return seen >= due - 1e-9 && seen < due + kDt - 1e-9; };
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].first, "PauseButton");
    EXPECT_TRUE(inFrameOf(clicks[0].second, 0.25)) << clicks[0].second;
    EXPECT_TRUE(engine::Debug::Contains("run.txt:2: no interactable widget named 'Missing'"));
    EXPECT_TRUE(inFrameOf(wDown, 0.5)) << wDown;
    EXPECT_TRUE(inFrameOf(wUp, 1.0)) << wUp;
    EXPECT_TRUE(inFrameOf(touchAt, 0.5)) << touchAt;
    EXPECT_TRUE(inFrameOf(axisAt, 0.75)) << axisAt;
    EXPECT_EQ(began, Vector2(640, 360));  // reference coordinates scaled to the 1280x720 screen
    EXPECT_EQ(ended, Vector2(1280, 0));
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(inFrameOf(engine.clock().unscaledTime, 2.0)) << engine.clock().unscaledTime;
    EXPECT_TRUE(raw->finished());
}

// A full-screen ad pauses the application: no clock of the game moves, yet the
// script's clock (the one `--seconds` counts) does, so a script can close the ad.
TEST_F(InputScriptRun, RunsWhileTheApplicationIsPaused) {
    std::vector<std::string> errors;
    auto script = InputScript::Parse("0.5 click AdCloseButton\n1.0 quit\n", "ad.txt", errors);
    ASSERT_TRUE(script);
    double clickedAt = -1;
    script->SetClickHandler([&](const std::string&) {
        // Uses the engine's run time, since the game clock stands still until the next line ends
        // the pause.
        clickedAt = engine.runSeconds();
        engine.SetApplicationPaused(false);
        return true;
    });
    input->AddDriver(std::move(script));
    engine.SetApplicationPaused(true);
    // 90 frames make 1.5 s. Frame() is called directly, so the quit at 1.0 only sets the flag and
    // the remaining frames still run, leaving about 1 s of game time after the click.
    for (int i = 0; i < 90; ++i) Frame();

    EXPECT_NEAR(clickedAt, 0.5, kDt);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_TRUE(engine.quitRequested());
    // The game's clock ran only after the ad closed.
    EXPECT_NEAR(engine.clock().unscaledTime, 1.5 - clickedAt, 2 * kDt);
}

}  // namespace
