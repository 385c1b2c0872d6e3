/*
 * Works out each answer from the stored open count, limited to the levels that exist.
 */
#include "game/taxi/CareerLevelProgress.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/ProfileKeys.h"

int CareerLevelProgress::OpenLevels(int levelCount) {
    // Clamping from 1 to levelCount needs at least one level.
    if (levelCount <= 0) return 0;
    return std::clamp(ProfileKeys::UnlockedCareerLevel.Get(), 1, levelCount);
}

bool CareerLevelProgress::Complete(int level, int levelCount) {
    const int open = OpenLevels(levelCount);
    // With 3 of 10 open, only level 2 opens another; replaying level 0 changes nothing.
    if (open == 0 || level != open - 1 || open >= levelCount) return false;
    ProfileKeys::UnlockedCareerLevel.Set(open + 1);
    engine::Debug::Log("Career level " + std::to_string(open + 1) + " unlocked");
    return true;
}

int CareerLevelProgress::NextOpenLevel(int level, int levelCount) {
    const int next = level + 1;
    if (level < 0 || next >= OpenLevels(levelCount)) return -1;
    return next;
}
