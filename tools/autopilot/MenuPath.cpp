#include "tools/autopilot/MenuPath.h"

#include <algorithm>

#include "game/data/ProfileKeys.h"

namespace autopilot {

StoredChoices StoredChoices::FromProfile() {
    StoredChoices c;
    c.mode = ProfileKeys::Mode.Get();
    c.careerLevel = ProfileKeys::CurrentCareerLevel.Get();
    c.unlockedCareerLevels = ProfileKeys::UnlockedCareerLevel.Get();
    c.environment = ProfileKeys::EnvironmentTime.Get();
    c.levelMode = ProfileKeys::LevelMode.Get();
    c.level = ProfileKeys::CurrentLevel.Get();
    c.levelsOpen = (c.levelMode == 1 ? ProfileKeys::ParkingLevel : ProfileKeys::StuntLevelsOpen).Get();
    return c;
}

std::vector<MenuStep> NewcomerMenuPath(const StoredChoices& c) {
    std::vector<MenuStep> path;
    path.push_back({{"AcceptPolicyButton"}});
    path.push_back({{"PlayButton"}});
    // Stored values are outside input: a mode the game does not know is free
    // mode, as the gameplay plays it.
    switch (c.mode) {
        case 1:
            path.push_back({{"CareerModeButton", "FreeModeButton"}});
            break;
        case 2: {
            path.push_back({{"LevelModeButton", "FreeModeButton"}});
            // Level buttons count from 1; the stored index from 0, kept among the open ones.
            const int open = std::max(1, c.unlockedCareerLevels);
            const int level = std::clamp(c.careerLevel, 0, open - 1);
            MenuStep pick{{"CareerLevelButton" + std::to_string(level + 1)}};
            if (level > 0) pick.buttons.push_back("CareerLevelButton1");
            path.push_back(pick);
            break;
        }
        default:
            path.push_back({{"FreeModeButton"}});
            break;
    }
    // Continue shows only for a vehicle the player may drive.
    path.push_back({{"ContinueButton"}, {"PreviousVehicleButton"}});
    path.push_back({{c.environment == "Night" ? "NightButton" : "DayButton"}});
    path.push_back({{"DriveButton"}});
    return path;
}

std::vector<MenuStep> LevelMenuPath(const StoredChoices& c) {
    std::vector<MenuStep> path;
    path.push_back({{"AcceptPolicyButton"}});
    path.push_back({{"PlayButton"}});
    path.push_back({{c.levelMode == 1 ? "ParkingModeButton" : "StuntModeButton"}});
    const int level = std::clamp(c.level, 1, std::max(1, c.levelsOpen));
    MenuStep pick{{std::to_string(level)}};
    if (level > 1) pick.buttons.push_back("1");
    path.push_back(pick);
    path.push_back({{"LevelListNextButton"}});
    return path;
}

}  // namespace autopilot
