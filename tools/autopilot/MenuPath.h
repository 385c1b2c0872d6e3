#pragma once
// The way from the splash to driving as a newcomer taps it, worked out from
// the choices the profile holds: the privacy gate, Play, the stored mode (and
// in taxi level mode the stored career level), the garage's Continue with the
// current vehicle, the stored day or night city, Drive. The autopilot makes a
// path each time it starts into the menus and taps its steps by object name.
#include <string>
#include <vector>

namespace autopilot {

// What the profile says the player chose last time.
struct StoredChoices {
    int mode = 0;                  // "Mode": 0 free, 1 career, 2 taxi levels
    int careerLevel = 0;           // "CurrentCareerLevel", the index of the level to play
    int unlockedCareerLevels = 1;  // "CurrentUnlockedCareerLevel", how many are open
    std::string environment;       // "EnvironmentTime": "Night" or anything else for day
    int levelMode = 0;             // "LevelMode": 0 stunt levels, 1 parking levels
    int level = 1;                 // "CurrentLevel", from 1
    int levelsOpen = 1;            // "T_Levels" or "ParkingLevel": how many of that family are open

    static StoredChoices FromProfile();
};

// One tap of the way in: the buttons that serve it, the one to tap first. A
// later button stands in when the first is locked or missing (a mode not
// bought yet, a level not open) and the stand-in is on screen. While none of
// them shows, an approach button is tapped now and then to bring them on
// (the garage's previous vehicle, towards the first one, always owned).
struct MenuStep {
    std::vector<std::string> buttons;
    std::vector<std::string> approach = {};
};

std::vector<MenuStep> NewcomerMenuPath(const StoredChoices& choices);
// The way from the splash back to the stored stunt or parking level: the gate,
// Play, the family's card, the level's tile (kept among the open ones, level 1
// standing in), the list's Next.
std::vector<MenuStep> LevelMenuPath(const StoredChoices& choices);

}  // namespace autopilot
