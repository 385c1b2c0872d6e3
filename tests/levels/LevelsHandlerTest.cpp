/*
 * Runs LevelsHandler for one frame per table row of stored mode and level, then checks the course
 * it made and the error events it reported. The profile keys are written before the handler
 * exists, and its two template lists are filled before that frame runs. Preferences and analytics
 * are shared static state, so each row installs its own store and clears the events first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/levels/CourseBuilder.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/Analytics.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/LevelProperties.h"
#include "game/levels/LevelsHandler.h"

namespace {

using namespace engine;
using content::CourseMode;

// Searching backwards from position 0 can match only at the start, so a message with `prefix`
// further in is not counted.
int Warnings(const std::string& prefix) {
    int n = 0;
    for (const auto& e : Analytics::Events())
        n += e.kind == "error" && e.severity == static_cast<int>(ErrorSeverity::Warning) &&
             e.message.rfind(prefix, 0) == 0;
    return n;
}

// The level catalogue with the real course templates, for each stored mode and level.
TEST(LevelsHandler, CreatesTheStoredCourseAndReportsOnlyALevelBelowOne) {
    struct Case {
        int mode, level;
        const char* course;   // root name of the course created, or null
        const char* warning;  // the error event's prefix, or null
    };
    const Case cases[] = {
        {0, 3, "Stunt Course 03", nullptr},
        {1, 40, "Parking Course 40", nullptr},
        {0, 0, nullptr, LevelsHandler::kStuntError},
        {1, 0, nullptr, LevelsHandler::kParkingError},
        {1, -7, nullptr, LevelsHandler::kParkingError},
        {0, 21, nullptr, nullptr},  // above the count: nothing, silently
        {1, 41, nullptr, nullptr},
        {2, 1, nullptr, nullptr},  // not a level mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        Debug::SetQuiet(true);
        // Declared outside the engine's block, so it outlives the engine, and it is deselected
        // before it is destroyed.
        PrefsStore store{std::filesystem::path{}};
        Prefs::Use(&store);
        Analytics::Reset();
        {
            Engine engine;
            engine.AddService(std::make_unique<PhysicsWorld>());
            ProfileKeys::LevelMode.Set(c.mode);
            ProfileKeys::CurrentLevel.Set(c.level);
            auto* handler = GameObject::Create("LevelsHandler")->AddComponent<LevelsHandler>();
            handler->Levels = content::CourseTemplates(CourseMode::Stunt);
            handler->ParkingLevel = content::CourseTemplates(CourseMode::Parking);
            engine.RunFrames(1);
            GameObject* course = handler->course();
            // Compares presence both ways, so an unwanted course fails as well as a missing one.
            EXPECT_EQ(course != nullptr, c.course != nullptr);
            if (course && c.course) {
                EXPECT_EQ(course->name(), c.course);
                EXPECT_NE(course->GetComponent<LevelProperties>(), nullptr);
            }
            // Counts errors of every severity: for mode 0, level 0, one in total and one matching
            // warning leaves no room for a second report.
            int all = 0;
            for (const auto& e : Analytics::Events()) all += e.kind == "error";
            EXPECT_EQ(all, c.warning ? 1 : 0);
            if (c.warning) EXPECT_EQ(Warnings(c.warning), 1);
        }
        Prefs::Use(nullptr);
        Debug::SetQuiet(false);
    }
}

}  // namespace
