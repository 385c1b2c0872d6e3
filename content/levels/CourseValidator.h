#pragma once
// Checks a loaded course for what makes it playable: the start stands on a
// surface, the driving line is driven on surfaces (or flies a jump between
// them) from the start to the final spot, the spots take the level car with
// room to spare, every coin, checkpoint, canister and pad lies near the line,
// no solid prop stands on the line, fall planes lie under every raised piece,
// and the number of courses per mode matches the level counts.
#include <string>
#include <vector>

#include "content/levels/Course.h"

namespace content {

class CourseValidator {
public:
    // The level car's outline, metres, and the room a spot leaves around it.
    static constexpr float kCarWidth = 1.9f, kCarLength = 4.4f;
    static constexpr float kSpotMarginWidth = 0.8f, kSpotMarginLength = 1.0f;
    static constexpr float kReach = 4.0f;  // metres from the line a pick-up may lie

    // Problems of one course, each naming the file and the field; empty when sound.
    static std::vector<std::string> Check(const Course& course);
    // Every embedded course, and the counts per mode.
    static std::vector<std::string> CheckAll();
};

}  // namespace content
