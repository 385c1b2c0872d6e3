// debug.log and analytics.jsonl stay bounded: past their size the file moves
// to "<file>.1" and a fresh one starts, and no line is lost or cut at the turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/RotatingFile.h"
#include "engine/sdk/Analytics.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Analytics;
using engine::Debug;

std::vector<std::string> LinesOf(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LogRotation, BothLogsRotateAtTheirSizeAndKeepOneOlderFile) {
    const testkit::TempFolder temp("taxi-rotation-test");
    const fs::path folder = temp.path();
    constexpr size_t kBound = 8192;
    struct Sink {
        const char* name;
        std::function<void(const fs::path&)> attach;
        std::function<void(int)> write;            // line n
        std::function<int(const std::string&)> n;  // n of a line, or -1 when the line is not whole
    };
    const Sink sinks[] = {
        {"debug.log", [](const fs::path& f) { Debug::AttachFile(f, kBound); },
         [](int n) { Debug::Log("rotation line " + std::to_string(n) + " " + std::string(n % 97, '.')); },
         [](const std::string& line) {
             return line.starts_with("rotation line ") ? std::stoi(line.substr(14)) : -1;
         }},
        {"analytics.jsonl",
         [](const fs::path& f) {
             Analytics::Reset();
             Analytics::AttachFile(f, kBound);
         },
         [](int n) { Analytics::NewDesignEvent("rotation:" + std::to_string(n) + std::string(n % 97, '.')); },
         [](const std::string& line) {
             const auto j = nlohmann::json::parse(line, nullptr, false);
             return j.is_object() ? static_cast<int>(j["seq"].get<int>()) : -1;
         }},
    };
    Debug::SetQuiet(true);
    for (const Sink& s : sinks) {
        SCOPED_TRACE(s.name);
        const fs::path file = folder / s.name;
        s.attach(file);
        constexpr int kLines = 2000;  // several rotations' worth
        for (int n = 1; n <= kLines; ++n) s.write(n);
        s.attach({});

        const fs::path older = engine::RotatingFile::OlderCopy(file);
        ASSERT_TRUE(fs::exists(older));
        EXPECT_FALSE(fs::exists(folder / (std::string(s.name) + ".2")));
        EXPECT_LE(fs::file_size(file), kBound);
        EXPECT_LE(fs::file_size(older), kBound);
        // The two files hold the latest lines, whole and in order, up to the last one.
        std::vector<std::string> lines = LinesOf(older);
        for (const std::string& l : LinesOf(file)) lines.push_back(l);
        ASSERT_FALSE(lines.empty());
        int expected = s.n(lines.front());
        ASSERT_GT(expected, 1) << "the oldest lines went with the first rotations";
        for (const std::string& l : lines) {
            if (s.n(l) == -1 && std::string(s.name) == "debug.log") continue;  // other log lines
            EXPECT_EQ(s.n(l), expected++) << l.substr(0, 80);
        }
        EXPECT_EQ(expected - 1, kLines);
    }
    Analytics::Reset();
}

}  // namespace
