// The way into a ride as the autopilot taps it, from the choices the profile
// holds: each step's buttons, the one to tap first before its stand-ins.
// Stored values are outside input, so out-of-range ones are in the table.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Prefs.h"
#include "engine/io/PrefsStore.h"
#include "tools/autopilot/MenuPath.h"

using autopilot::MenuStep;
using autopilot::StoredChoices;

namespace {

// "A > B|C > D(E)": steps in order, a step's buttons joined by '|', its approach in brackets.
std::string Spell(const std::vector<MenuStep>& path) {
    std::string out;
    for (const MenuStep& step : path) {
        if (!out.empty()) out += " > ";
        for (size_t i = 0; i < step.buttons.size(); ++i) out += (i ? "|" : "") + step.buttons[i];
        for (const std::string& a : step.approach) out += "(" + a + ")";
    }
    return out;
}

const std::string kIn = "AcceptPolicyButton > PlayButton > ";

}  // namespace

TEST(MenuPath, FollowsTheStoredChoices) {
    struct Case {
        StoredChoices stored;
        std::string path;
    };
    const Case cases[] = {
        {{}, kIn + "FreeModeButton > ContinueButton(PreviousVehicleButton) > DayButton > DriveButton"},
        {{1, 0, 1, "Night"},
         kIn + "CareerModeButton|FreeModeButton > ContinueButton(PreviousVehicleButton) > NightButton > "
               "DriveButton"},
        {{1, 0, 1, "Day"},
         kIn + "CareerModeButton|FreeModeButton > ContinueButton(PreviousVehicleButton) > DayButton > "
               "DriveButton"},
        // Level buttons count from 1, the stored level from 0.
        {{2, 3, 5, ""},
         kIn + "LevelModeButton|FreeModeButton > CareerLevelButton4|CareerLevelButton1 > "
               "ContinueButton(PreviousVehicleButton) > "
               "DayButton > DriveButton"},
        // A stored level that is not open plays the highest open one; below 0, the first.
        {{2, 9, 2, ""},
         kIn + "LevelModeButton|FreeModeButton > CareerLevelButton2|CareerLevelButton1 > "
               "ContinueButton(PreviousVehicleButton) > "
               "DayButton > DriveButton"},
        {{2, -4, 3, ""},
         kIn +
             "LevelModeButton|FreeModeButton > CareerLevelButton1 > ContinueButton(PreviousVehicleButton) > "
             "DayButton > DriveButton"},
        {{2, 2147483647, 0, ""},
         kIn +
             "LevelModeButton|FreeModeButton > CareerLevelButton1 > ContinueButton(PreviousVehicleButton) > "
             "DayButton > DriveButton"},
        // A mode the game does not know is played as free mode; only "Night" is the night city.
        {{7, 0, 1, "night"},
         kIn + "FreeModeButton > ContinueButton(PreviousVehicleButton) > DayButton > DriveButton"},
        {{-1, 0, 1, ""},
         kIn + "FreeModeButton > ContinueButton(PreviousVehicleButton) > DayButton > DriveButton"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Spell(autopilot::NewcomerMenuPath(c.stored)), c.path)
            << "mode " << c.stored.mode << " level " << c.stored.careerLevel << " of "
            << c.stored.unlockedCareerLevels << " '" << c.stored.environment << "'";
}

TEST(MenuPath, ReadsTheChoicesFromTheProfile) {
    engine::PrefsStore store{std::filesystem::path{}};
    engine::Prefs::Use(&store);
    EXPECT_EQ(Spell(autopilot::NewcomerMenuPath(StoredChoices::FromProfile())),
              kIn + "FreeModeButton > ContinueButton(PreviousVehicleButton) > DayButton > DriveButton")
        << "a new profile";
    store.SetInt("Mode", 2);
    store.SetInt("CurrentCareerLevel", 1);
    store.SetInt("CurrentUnlockedCareerLevel", 3);
    store.SetString("EnvironmentTime", "Night");
    EXPECT_EQ(Spell(autopilot::NewcomerMenuPath(StoredChoices::FromProfile())),
              kIn +
                  "LevelModeButton|FreeModeButton > CareerLevelButton2|CareerLevelButton1 > "
                  "ContinueButton(PreviousVehicleButton) > "
                  "NightButton > DriveButton");
    engine::Prefs::Use(nullptr);
}
