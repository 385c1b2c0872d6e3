// `taxi customisation FILE` on the files a real .NET writer produced: one JSON
// line or null on stdout with exit 0, exit 2 only for a file that cannot be opened.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// Runs the built taxi binary through a shell and compares its exit status and stdout with exact
// expected values. Customisation() does the running and returns a Result that both tests check.
// One test covers prepared files in NRBF_DIR, the other a junk file, an absent path and a folder.
// The status stays at -1 when no exit code could be had, which matches neither expected 0 nor 2.
struct Result {
    int status = -1;
    std::string out;  // stdout only
};

Result Customisation(const std::string& file) {
    // The quotes keep a path with spaces as one argument, so the path itself must hold no single
    // quote.
    const std::string cmd = std::string(TAXI_BINARY) + " customisation '" + file + "' 2>/dev/null";
    Result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = ::pclose(p);
    // pclose returns a wait status, not the exit code, so it has to be unpacked before it can
    // equal 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CustomisationTool, PrintsTheReadingOfEachFile) {
    const std::string dir = NRBF_DIR;
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"rim2.dat", R"({"file_Name": "Taxi3", "currentRim": 2, "currentTires": 1})"},
        {"rim-negative.dat", R"({"file_Name": "x", "currentRim": -7, "currentTires": 0})"},
        {"other-root.dat", "null"},
        {"string-root.dat", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Result r = Customisation(dir + "/" + c.file);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string(c.line) + "\n");
        EXPECT_TRUE(nlohmann::json::accept(r.out));
    }
}

TEST(CustomisationTool, OnlyAFileThatCannotBeOpenedFails) {
    testkit::TempFolder folder("customisation-tool");
    const std::string junk = (folder.path() / "junk.dat").string();
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not an object graph", f);
    // Closing flushes the text to disk before the child process reads it.
    std::fclose(f);
    const Result damaged = Customisation(junk);
    EXPECT_EQ(damaged.status, 0);
    EXPECT_EQ(damaged.out, "null\n");

    for (const std::string& bad : {(folder.path() / "absent.dat").string(), folder.path().string()}) {
        SCOPED_TRACE(bad);
        const Result r = Customisation(bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
