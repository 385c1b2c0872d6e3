/*
 * Start reads the stored mode once and hands Create the matching template list with that mode's
 * error prefix; a mode other than 0 or 1 creates no course. Create works out the index, and its
 * own catch block turns a thrown exception into an analytics warning, so Start carries on with a
 * null course.
 */
#include "game/levels/LevelsHandler.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/Analytics.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/ProfileKeys.h"

namespace {
constexpr int kWarning = static_cast<int>(engine::ErrorSeverity::Warning);
}

void LevelsHandler::Start() {
    const int mode = ProfileKeys::LevelMode.Get();
    if (mode == 0) {
        course_ = Create(Levels, kStuntError);
    } else if (mode == 1) {
        // Logs the index, not the stored level: level 3 appears as "Current Level2".
        engine::Debug::Log("Current Level" + std::to_string(ProfileKeys::CurrentLevel.Get() - 1));
        course_ = Create(ParkingLevel, kParkingError);
    }
}

engine::GameObject* LevelsHandler::Create(const std::vector<engine::TemplateRef>& templates,
                                          const char* errorPrefix) {
    try {
        // Computed in 64 bits: a stored level near the int limit must not wrap.
        const long long index = static_cast<long long>(ProfileKeys::CurrentLevel.Get()) - 1;
        if (index < 0)
            throw std::out_of_range("stored level " + std::to_string(index + 1) + " gives index " +
                                    std::to_string(index));
        // Set before the upper bound is checked: with 5 templates and a stored level of 9 it
        // becomes 8 while course() stays null. A negative index throws earlier and leaves the old
        // value.
        currentlevel = static_cast<int>(index);
        // Above the count there is no such course: nothing is created and nothing reported.
        if (index >= static_cast<long long>(templates.size())) return nullptr;
        if (!templates[index]) throw std::runtime_error("no template for level " + std::to_string(index + 1));
        return engine::Instantiate(templates[index]);
    } catch (const std::exception& e) {
        Data_Vey::SendError(kWarning, errorPrefix, e.what());
        return nullptr;
    }
}
