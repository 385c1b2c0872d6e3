#pragma once
// Reads course files: the one loader of the stunt and parking courses. The
// files are JSON (content/levels/stunt/NN.json, parking/NN.json), embedded in
// the binary at build time. Strict and bounded: unknown keys, wrong types,
// non-finite or out-of-range numbers and oversized lists are errors, and an
// error names the file and the field ("parking/03.json: pieces[4].width: ...").
#include <optional>
#include <string>
#include <string_view>

#include "content/levels/Course.h"

namespace content {

class CourseLoader {
public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxItems = 512;       // entries of any one list
    static constexpr float kMaxCoordinate = 2000;  // metres from the origin
    static constexpr int kMaxLevel = 99;

    // Parses one file's text; `file` names it in the error. Null on failure, with `error` set.
    static std::optional<Course> Parse(std::string_view text, const std::string& file, std::string* error);
    // The embedded course of a mode and 1-based level; null (with `error`) when
    // there is none or it does not parse.
    static std::optional<Course> Load(CourseMode mode, int level, std::string* error);
    // How many course files of a mode are embedded.
    static int Count(CourseMode mode);
};

}  // namespace content
