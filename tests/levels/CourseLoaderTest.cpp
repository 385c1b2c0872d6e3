/*
 * Tests the reading and checking of course files by making small edits to one valid JSON text.
 * Fixture swaps a piece of that text, CourseLoader::Parse turns it into a course or an error, and
 * CourseValidator lists the problems of a course that has already parsed. The two tables therefore
 * cover two layers: the first holds texts that Parse must refuse, the second holds texts that
 * parse but cannot be played. The shipped courses are loaded and checked as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/levels/CourseLoader.h"
#include "content/levels/CourseValidator.h"
#include "game/levels/LevelCounts.h"

namespace {

using content::CourseLoader;
using content::CourseMode;

// A small sound course: 30 m of road at ground level and the final spot at its end.
std::string Fixture(const std::string& replace = "", const std::string& with = "") {
    // The tables below search for exact pieces of this text, so a change in its spacing or key
    // order breaks their rows.
    std::string text = R"({
  "mode": "stunt", "level": 1,
  "start": {"at": [0, 0, 5], "heading": 0},
  "pieces": [{"kind": "road", "at": [0, 0, 0], "heading": 0, "length": 30, "width": 8}],
  "finish": {"at": [0, 0, 24], "heading": 0, "width": 4, "length": 6.5},
  "line": [{"at": [0, 0, 5], "speed": 6}, {"at": [0, 0, 24], "speed": 0, "action": "park"}]
})";
    // Only the first match is replaced. Replacing "{" with "[", for example, changes just the
    // outermost brace.
    if (!replace.empty()) {
        const size_t at = text.find(replace);
        // ASSERT macros need a void function, so this is an EXPECT, and the test after it keeps
        // replace() from throwing on npos when the piece is not found.
        EXPECT_NE(at, std::string::npos) << replace;
        if (at != std::string::npos) text.replace(at, replace.size(), with);
    }
    return text;
}

TEST(CourseLoader, ABadFileNamesTheFileAndTheField) {
    struct Case {
        std::string replace, with, error;
    };
    // Each row makes one edit to a valid text, so the field named in the error is known
    // beforehand. The prop row puts its prop in front of the road, which makes the prop pieces[0].
    // The last row changes only the mode, and the missing pickup becomes an error because a
    // parking course needs one.
    const Case cases[] = {
        {"{", "[", "x.json: not valid JSON"},
        {R"("level": 1)", R"("level": 0)", "x.json: level: out of range"},
        {R"("level": 1)", R"("level": 1.5)", "x.json: level: expected an integer"},
        {R"("mode": "stunt")", R"("mode": "drift")", "x.json: mode: expected stunt or parking"},
        {R"("width": 8})", R"("width": 8000})", "x.json: pieces[0].width: out of range"},
        {R"("length": 30,)", R"("length": 30, "colour": 3,)", "x.json: pieces[0].colour: unknown key"},
        {R"("kind": "road")", R"("kind": "tunnel")", "x.json: pieces[0].kind: expected road"},
        {R"("at": [0, 0, 0])", R"("at": [0, 0])", "x.json: pieces[0].at: expected [x, y, z]"},
        {R"("at": [0, 0, 0])", R"("at": [0, 1e30, 0])", "x.json: pieces[0].at[1]: out of range"},
        {R"({"kind": "road")", R"({"kind": "prop", "name": "Cone", "at": [0, 0, 0]}, {"kind": "road")",
         "x.json: pieces[0].name: no catalogue prop named \"Cone\""},
        {R"("speed": 0, "action": "park")", R"("speed": 0)",
         "x.json: line[1].action: the last point must be park"},
        {R"("action": "park")", R"("action": "jump")", "x.json: line[1].action: expected drive"},
        {R"("start": {"at": [0, 0, 5], "heading": 0},)", "", "x.json: start: missing"},
        {R"("mode": "stunt")", R"("mode": "parking")", "x.json: pickup: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.with);
        std::string error;
        EXPECT_FALSE(CourseLoader::Parse(Fixture(c.replace, c.with), "x.json", &error));
        // rfind with position 0 tests for a prefix, so a message may go on after the part given in
        // the table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // The unedited text has to parse, otherwise the rows above could be failing for some other
    // reason than their edit.
    std::string error;
    EXPECT_TRUE(CourseLoader::Parse(Fixture(), "x.json", &error)) << error;
}

TEST(CourseLoader, RefusesAnOversizedOrDeeplyNestedFileBeforeBuildingIt) {
    std::string error;
    // Trailing spaces are valid JSON whitespace, so size is the only ground for refusing this
    // text.
    const std::string big = Fixture() + std::string(CourseLoader::kMaxFileBytes, ' ');
    EXPECT_FALSE(CourseLoader::Parse(big, "big.json", &error));
    EXPECT_NE(error.find("big.json: larger than"), std::string::npos) << error;
    // The brackets are balanced, so the depth is what gets reported, not a syntax error. A parser
    // that recursed 100000 levels deep could run out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(CourseLoader::Parse(deep, "deep.json", &error));
    EXPECT_EQ(error, "deep.json: nested deeper than 32");
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(CourseLoader::Parse(
        Fixture(R"("level": 1)", R"("level": 1, "title": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[")"),
        "x.json", &error))
        << error;
}

TEST(CourseLoader, EveryShippedCourseLoadsAndIsSound) {
    // The loader's counts and the game's constants are separate values and have to be kept equal
    // when courses are added.
    EXPECT_EQ(CourseLoader::Count(CourseMode::Stunt), LevelCounts::kStunt);
    EXPECT_EQ(CourseLoader::Count(CourseMode::Parking), LevelCounts::kParking);
    for (const std::string& problem : content::CourseValidator::CheckAll()) ADD_FAILURE() << problem;
    std::string error;
    // Levels count from 1, so both 0 and the number after the last one are refused. File names pad
    // the level to two digits, which gives 00 here.
    EXPECT_FALSE(CourseLoader::Load(CourseMode::Stunt, 0, &error));
    EXPECT_EQ(error, "stunt/00.json: no such course");
    EXPECT_FALSE(CourseLoader::Load(CourseMode::Parking, LevelCounts::kParking + 1, &error));
}

TEST(CourseValidator, FindsWhatMakesACourseUnplayable) {
    struct Case {
        std::string replace, with, problem;
    };
    // Every row still parses; the problem lies in the layout. The line runs along x = 0 from z = 5
    // to z = 24, so a crate at x = 0.5, z = 14 stands in its way and a coin at x = 9 is too far
    // off. Two 12 m roads starting at z = 0 and z = 18 leave a 6 m gap on the line, and a 5 m road
    // placed 0.5 m above the first at z = 10 overlaps it.
    const Case cases[] = {
        {R"("start": {"at": [0, 0, 5])", R"("start": {"at": [0, 3, 5])", "x.json: start: not on a surface"},
        {R"("width": 4,)", R"("width": 2.2,)", "x.json: finish.width: narrower than the car"},
        {R"("length": 6.5})", R"("length": 4})", "x.json: finish.length: shorter than the car"},
        {R"({"at": [0, 0, 24], "speed": 0)", R"({"at": [0, 0, 12], "speed": 0)",
         "x.json: line: does not end inside the final spot"},
        {R"("heading": 0, "length": 30, "width": 8}],)",
         R"("heading": 0, "length": 30, "width": 8}, {"kind": "prop", "name": "WoodenCrate", "at": [0.5, 0, 14]}],)",
         "x.json: pieces (prop 0 WoodenCrate): stands on the line"},
        {R"("pieces")", R"("coins": [[9, 1, 14]], "pieces")", "x.json: coins[0]: out of the line's reach"},
        {R"("length": 30, "width": 8})",
         R"("length": 12, "width": 8}, {"kind": "road", "at": [0, 0, 18], "length": 12, "width": 8})",
         "x.json: line[0]: leaves the surfaces"},
        {R"("at": [0, 0, 0], "heading": 0, "length": 30, "width": 8})",
         R"("at": [0, 0, 0], "heading": 0, "length": 30, "width": 8}, {"kind": "road", "at": [0, 0.5, 10], "length": 5, "width": 8})",
         "x.json: line[0]: overlapping surfaces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.with);
        std::string error;
        auto course = CourseLoader::Parse(Fixture(c.replace, c.with), "x.json", &error);
        ASSERT_TRUE(course) << error;
        // One edit may cause several problems, so the expected one is searched for in the list and
        // the list as a whole is not compared.
        bool found = false;
        for (const std::string& p : content::CourseValidator::Check(*course))
            found |= p.rfind(c.problem, 0) == 0;
        EXPECT_TRUE(found) << c.problem;
    }
    std::string error;
    auto sound = CourseLoader::Parse(Fixture(), "x.json", &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_TRUE(content::CourseValidator::Check(*sound).empty());
    // Raised 10 m, the same course needs a fall plane under it.
    auto raised = CourseLoader::Parse(Fixture(R"("at": [0, 0, 0])", R"("at": [0, 10, 0])"), "x.json", &error);
    // The edit lifts the road alone; the start, the finish and the line stay at height 0. The loop
    // below therefore looks only for the message about the fall plane.
    ASSERT_TRUE(raised) << error;
    bool caught = false;
    for (const std::string& p : content::CourseValidator::Check(*raised))
        caught |= p.find("no fall plane under") != std::string::npos;
    EXPECT_TRUE(caught);
}

}  // namespace
