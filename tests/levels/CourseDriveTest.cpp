#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "content/levels/CourseLoader.h"
#include "tools/autopilot/CourseDriver.h"
#include "tools/courses/CourseTrial.h"

namespace {

using autopilot::CourseCarState;
using autopilot::CourseDriver;
using content::CourseLinePoint;
using content::CourseMode;
using content::LineAction;
using engine::Vector3;

// Every shipped course, driven by the course driver at the fixed frame time, reaches
// its final spot inside the level's 300 s of game time; the passenger boards first.
// With the first taxi, and with the slowest level car (the cargo rickshaw, 12 m/s),
// which must still clear every jump.
TEST(CourseDrive, EveryCourseCompletesWithinTheLevelTime) {
    for (int vehicle : {0, 11}) {
        for (CourseMode mode : {CourseMode::Stunt, CourseMode::Parking}) {
            for (int level = 1; level <= content::CourseLoader::Count(mode); ++level) {
                SCOPED_TRACE(std::string(content::ModeName(mode)) + " " + std::to_string(level) +
                             " vehicle " + std::to_string(vehicle));
                std::string error;
                auto course = content::CourseLoader::Load(mode, level, &error);
                ASSERT_TRUE(course) << error;
                autopilot::CourseTrialOptions options;
                options.vehicle = vehicle;
                const autopilot::CourseTrialResult r = autopilot::RunCourseTrial(*course, options);
                EXPECT_TRUE(r.completed) << r.cause << " at " << r.seconds << " s";
                EXPECT_LT(r.seconds, 300.0f);
                EXPECT_EQ(r.falls, 0);
                EXPECT_EQ(r.coins, static_cast<int>(course->coins.size()));
                EXPECT_EQ(r.checkpoints, static_cast<int>(course->checkpoints.size()));
                EXPECT_EQ(r.boarded, mode == CourseMode::Parking);
            }
        }
    }
}

CourseCarState At(const Vector3& p, float speed, bool aboard = false) {
    CourseCarState s;
    s.position = p;
    s.forward = {0, 0, 1};
    s.speed = speed;
    s.passengerAboard = aboard;
    return s;
}

TEST(CourseDriver, HoldsInThePickUpSpotUntilThePassengerIsAboard) {
    CourseDriver d({{{0, 0, 0}, 6},
                    {{0, 0, 20}, 0, LineAction::StopForPassenger},
                    {{0, 0, 40}, 6, LineAction::Nitro},
                    {{0, 0, 80}, 6},
                    {{0, 0, 100}, 0, LineAction::Park}});
    // Far from the spot: drives; close, fast: brakes; in it: waits with the handbrake on.
    EXPECT_GT(d.Step(At({0, 0, 2}, 3), 0.02f).pedal, 0);
    EXPECT_LT(d.Step(At({0, 0, 17}, 8), 0.02f).pedal, 0);
    for (int i = 0; i < 3; ++i) {
        const auto in = d.Step(At({0, 0, 20.3f}, 0), 0.02f);
        EXPECT_TRUE(d.waitingForPassenger());
        EXPECT_EQ(in.handbrake, 1);
        EXPECT_LE(in.pedal, 0);
    }
    // Aboard: on to the next point, and the nitro the line asks for from there.
    auto in = d.Step(At({0, 0, 20.3f}, 0, true), 0.02f);
    EXPECT_FALSE(d.waitingForPassenger());
    EXPECT_GT(in.pedal, 0);
    in = d.Step(At({0, 0, 45}, 6, true), 0.02f);
    EXPECT_TRUE(in.nitro);
    // Parked at the end: stays put.
    d.Step(At({0, 0, 100.2f}, 0, true), 0.02f);
    EXPECT_TRUE(d.parked());
    EXPECT_EQ(d.Step(At({0, 0, 100.2f}, 0, true), 0.02f).handbrake, 1);
}

TEST(CourseDriver, SteersTowardTheLineAndResumesAfterAReset) {
    CourseDriver d({{{0, 0, 0}, 8}, {{0, 0, 50}, 8}, {{30, 0, 80}, 8}, {{30, 0, 120}, 0, LineAction::Park}});
    // Left of the line, the wheel turns right; right of it, left.
    EXPECT_GT(d.Step(At({-2, 0, 10}, 5), 0.02f).steer, 0);
    EXPECT_LT(d.Step(At({2, 0, 12}, 5), 0.02f).steer, 0);
    d.Step(At({30, 0, 100}, 5), 0.02f);
    EXPECT_EQ(d.target(), 3u);
    // Put back at a checkpoint early on the line: it drives for the point after it again.
    d.Resync({0, 0, 20});
    EXPECT_EQ(d.target(), 1u);
}

}  // namespace
