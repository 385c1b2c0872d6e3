/*
 * Maps one process-wide level index to a row of a constant table. SetQualityLevel clamps the index
 * before storing it, which lets Current read the table unchecked; code that asks Current each
 * time, as particle emission does, picks up a new level on its next call.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// Rows are indexed by level and values fill QualityLevel by position, so a reordered field there
// needs the same change in each row.
constexpr QualityLevel kTable[QualitySettings::kLevels] = {
    // name        scale  draw   pixel  shadow  dist   soft   parts  smooth sky   detail textures
    {"Fastest", 0.5f, 160.0f, false, 0, 0.0f, false, 0.35f, false, false, 0.7f, false},
    {"Fast", 0.67f, 220.0f, false, 0, 0.0f, false, 0.5f, false, false, 0.85f, false},
    {"Simple", 0.8f, 280.0f, false, 0, 0.0f, false, 0.75f, false, true, 1.0f, false},
    {"Good", 1.0f, 380.0f, false, 512, 60.0f, false, 1.0f, true, true, 1.3f, true},
    {"Beautiful", 1.0f, 480.0f, true, 2048, 80.0f, false, 1.0f, true, true, 1.7f, true},
    {"Fantastic", 1.0f, 650.0f, true, 2048, 100.0f, true, 1.0f, true, true, 2.5f, true},
};

int g_level = 2;  // the profile's default

}  // namespace

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int level) {
    int clamped = std::clamp(level, 0, kLevels - 1);
    if (clamped != level)
        Debug::LogWarning("Render: quality level " + std::to_string(level) + " is outside 0.." +
                          std::to_string(kLevels - 1) + "; using " + std::to_string(clamped));
    g_level = clamped;
}

const QualityLevel& QualitySettings::Current() { return kTable[g_level]; }
// Clamps without a warning: 9 gives the last row and -1 the first.
const QualityLevel& QualitySettings::Level(int level) { return kTable[std::clamp(level, 0, kLevels - 1)]; }
std::string QualitySettings::Name(int level) { return Level(level).name; }

}  // namespace engine
