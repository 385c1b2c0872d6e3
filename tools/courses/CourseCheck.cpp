// course_check: validates every embedded course and drives each one with the
// course driver (fixed frame time, game time), then prints a table of
// completion times. Exit status 0 only when every course is sound and completes
// within its 300 s. `course_check stunt 4` runs one course; `--vehicle N` drives
// the level car of vehicle index N (default 0); `--picture FILE AT [overview]`
// saves a picture of the run at AT seconds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/levels/CourseLoader.h"
#include "content/levels/CourseValidator.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefsStore.h"
#include "game/levels/LevelCounts.h"
#include "tools/courses/CourseTrial.h"

int main(int argc, char** argv) {
    using content::CourseMode;
    // An in-memory profile: the passenger's spot counts its passengers there.
    engine::PrefsStore profile{std::filesystem::path{}};
    engine::Prefs::Use(&profile);
    autopilot::CourseTrialOptions options;
    if (argc >= 3 && std::string(argv[1]) == "--vehicle") {
        options.vehicle = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc >= 4 && std::string(argv[1]) == "--picture") {
        options.screenshot = argv[2];
        options.screenshotAt = static_cast<float>(std::atof(argv[3]));
        argv += 3;
        argc -= 3;
        if (argc >= 2 && std::string(argv[1]) == "overview") {
            options.overview = true;
            ++argv;
            --argc;
        }
    }
    int bad = 0;
    if (argc == 1 && options.screenshot.empty())
        for (const std::string& problem : content::CourseValidator::CheckAll()) {
            std::printf("invalid: %s\n", problem.c_str());
            ++bad;
        }
    std::printf("%-8s %5s %9s %6s %6s %6s  %s\n", "mode", "level", "time_s", "coins", "points", "falls",
                "result");
    for (CourseMode mode : {CourseMode::Stunt, CourseMode::Parking}) {
        if (argc >= 2 && std::string(argv[1]) != content::ModeName(mode)) continue;
        const int count = content::CourseLoader::Count(mode);
        for (int level = 1; level <= count; ++level) {
            if (argc >= 3 && std::atoi(argv[2]) != level) continue;
            std::string error;
            const auto course = content::CourseLoader::Load(mode, level, &error);
            if (!course) {
                std::printf("%-8s %5d %9s %6s %6s %6s  %s\n", content::ModeName(mode), level, "-", "-", "-",
                            "-", error.c_str());
                ++bad;
                continue;
            }
            const autopilot::CourseTrialResult r = autopilot::RunCourseTrial(*course, options);
            std::printf("%-8s %5d %9.2f %6d %6d %6d  %s\n", content::ModeName(mode), level, r.seconds,
                        r.coins, r.checkpoints, r.falls,
                        r.completed ? "complete" : ("failed: " + r.cause).c_str());
            std::fflush(stdout);
            if (!r.completed) ++bad;
        }
    }
    engine::Prefs::Use(nullptr);
    return bad == 0 ? 0 : 1;
}
