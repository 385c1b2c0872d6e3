#pragma once
// Drives one course with the course driver in a bare scene, the way a level
// run goes: a level-like car (a taxi's chassis with the level limits in
// parking courses) starts at the course start and must reach the final spot
// within the level's 300 s of game time. It keeps the level's rules that
// matter to finishing: coins are counted, checkpoints remembered, a fall plane
// puts the car back at the last checkpoint (five chances), touching a hurdle
// fails the run, and in parking courses the passenger boards after the car
// has stood in the pick-up spot for the parking bar to fill. Used by the
// course check program and its test; never timed by the wall clock.
#include <string>

#include "content/levels/Course.h"

namespace autopilot {

struct CourseTrialOptions {
    float frameTime = 1.0f / 60.0f;  // seconds of game time a frame
    float timeLimit = 300.0f;        // the level timer
    int vehicle = 0;                 // taxi chassis index
    // A picture of the run from a chase camera at `screenshotAt` seconds (empty: none, no renderer).
    std::string screenshot;
    float screenshotAt = 10.0f;
    bool overview = false;  // the picture from high above the course instead
};

struct CourseTrialResult {
    bool completed = false;
    float seconds = 0;    // game time to the final spot (or to the failure)
    std::string cause;    // why it failed: "time", "hurdle", "falls"
    int coins = 0;        // coins picked up
    int checkpoints = 0;  // checkpoints passed
    int falls = 0;        // fall planes entered
    bool boarded = false;
};

CourseTrialResult RunCourseTrial(const content::Course& course, const CourseTrialOptions& options = {});

}  // namespace autopilot
