#pragma once
// The course files as the build embedded them (generated from the files
// under content/levels/ by CMake, so a changed file rebuilds the game).
#include <string_view>
#include <vector>

namespace content {

struct CourseFile {
    std::string_view path;  // relative to content/levels, e.g. "stunt/01.json"
    std::string_view text;
};

// Sorted by path.
const std::vector<CourseFile>& EmbeddedCourseFiles();

}  // namespace content
