/*
 * The tests call the static functions of Analytics and compare two views of the same events: the
 * list returned by Events() and the JSON lines of a file in a temporary folder, read back through
 * Lines(). Sending adds an event with the next sequence number to memory and, once AttachFile has
 * succeeded, a line to the file. Because that state belongs to the process and not to a test
 * object, the fixture resets it around each test. Sequence numbers start at 1 after a reset, which
 * is why expected values are computed as index plus one.
 */
#include "engine/sdk/Analytics.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AdAction;
using engine::AdType;
using engine::Analytics;
using engine::ErrorSeverity;
using engine::ProgressionStatus;
using nlohmann::json;

// Resetting on both sides keeps events, clock and attached file from leaking between tests.
// TearDown runs before the fixture's members are destroyed, so the reset comes while the temporary
// folder still exists.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Analytics::Reset(); }
    void TearDown() override { Analytics::Reset(); }
    fs::path File() const { return folder / "analytics.jsonl"; }

    // Every line parsed; a line that is not one JSON object fails the test.
    std::vector<json> Lines() const {
        std::ifstream in(File());
        std::vector<json> out;
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions turned off, a bad line parses to a discarded value, which is not an
            // object and so fails the check below. The check is an EXPECT because gtest's ASSERT
            // macros need a void function. The bad line is still added, so line counts and indexes
            // stay true to the file.
            json j = json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << "not a JSON object: " << line.substr(0, 200);
            out.push_back(std::move(j));
        }
        return out;
    }

    // Must stay declared before folder, which is initialised from temp.path(); members are built
    // in declaration order.
    testkit::TempFolder temp{"taxi-analytics-test"};
    const fs::path folder = temp.path();
};

TEST_F(AnalyticsTest, EachEventIsOneLineWithExactlyItsKindsKeys) {
    // A fixed clock makes "t" predictable, and 12.5 is exact in binary, so it can be compared for
    // equality after the trip through JSON text.
    Analytics::SetClock([] { return 12.5; });
    ASSERT_TRUE(Analytics::AttachFile(File()));
    struct Case {
        std::function<void()> send;
        json expected;  // without "seq" and "t"
    };
    // The numbers are the enum values as written to the file, so renumbering an enum breaks this
    // table. The second and third cases differ in that one omits the second part and the other
    // passes an empty one: the first leaves the key out, the other writes "".
    const std::vector<Case> cases = {
        {[] { Analytics::NewProgressionEvent(ProgressionStatus::Complete, "City", "Ride3"); },
         {{"kind", "progression"}, {"status", 2}, {"progression01", "City"}, {"progression02", "Ride3"}}},
        {[] { Analytics::NewProgressionEvent(ProgressionStatus::Start, "City"); },
         {{"kind", "progression"}, {"status", 1}, {"progression01", "City"}}},
        {[] { Analytics::NewProgressionEvent(ProgressionStatus::Fail, "City", ""); },
         {{"kind", "progression"}, {"status", 3}, {"progression01", "City"}, {"progression02", ""}}},
        {[] { Analytics::NewProgressionEvent(ProgressionStatus::ScreenProgression, "Garage"); },
         {{"kind", "progression"}, {"status", 6}, {"progression01", "Garage"}}},
        {[] {
             Analytics::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "local", "garage_coins");
         },
         {{"kind", "ad"}, {"action", 4}, {"type", 2}, {"sdk", "local"}, {"placement", "garage_coins"}}},
        {[] { Analytics::NewAdEvent(AdAction::Loaded, AdType::AppOpen, "", ""); },
         {{"kind", "ad"}, {"action", 6}, {"type", 7}, {"sdk", ""}, {"placement", ""}}},
        {[] { Analytics::NewErrorEvent(ErrorSeverity::Critical, "quote \" backslash \\ newline \n tab \t"); },
         {{"kind", "error"}, {"severity", 5}, {"message", "quote \" backslash \\ newline \n tab \t"}}},
        {[] { Analytics::NewDesignEvent("Garage:Paint:Red"); },
         {{"kind", "design"}, {"event", "Garage:Paint:Red"}}},
    };
    for (const Case& c : cases) c.send();

    const std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        json expected = cases[i].expected;
        expected["seq"] = i + 1;
        expected["t"] = 12.5;
        // Comparing whole objects makes an extra key fail as well as a missing or wrong one.
        EXPECT_EQ(lines[i], expected) << "line " << i;
        for (const auto& [key, value] : lines[i].items()) {
            // The JSON library treats 2 and 2.0 as equal, so the comparison above would accept a
            // status written as 2.0. This check does not.
            if (value.is_number() && key != "t") {
                EXPECT_TRUE(value.is_number_integer()) << key << " in line " << i;
            }
        }
    }

    // In memory too, "no second part" and "an empty second part" stay apart.
    const auto events = Analytics::Events();
    ASSERT_EQ(events.size(), cases.size());
    EXPECT_EQ(events[0].progression02, std::optional<std::string>("Ride3"));
    EXPECT_EQ(events[1].progression02, std::nullopt);
    EXPECT_EQ(events[2].progression02, std::optional<std::string>(""));
}

TEST_F(AnalyticsTest, EventsBeforeTheFileIsAttachedAreWrittenThenInOrder) {
    // The temporary stream closes at the end of the statement, so the line is on disk before
    // AttachFile opens the file.
    std::ofstream(File()) << R"({"seq":1,"t":0,"kind":"design","event":"EarlierRun"})" << '\n';
    Analytics::NewDesignEvent("BeforeInitialize");
    Analytics::Initialize("first");
    Analytics::NewDesignEvent("BeforeAttach");
    Analytics::Initialize("second call changes nothing");
    EXPECT_TRUE(Analytics::IsInitialized());
    ASSERT_TRUE(Analytics::AttachFile(File()));
    Analytics::NewDesignEvent("AfterAttach");

    std::vector<std::string> ids;
    std::vector<uint64_t> seqs;
    for (const json& j : Lines()) {
        ids.push_back(j.value("event", ""));
        seqs.push_back(j.value("seq", 0u));
    }
    EXPECT_EQ(ids,
              (std::vector<std::string>{"EarlierRun", "BeforeInitialize", "BeforeAttach", "AfterAttach"}));
    // The first 1 is the line already in the file; numbering does not continue from it. The two
    // events sent before attaching then appear as 1 and 2, and the later one as 3. Memory holds
    // three events because old lines are not loaded.
    EXPECT_EQ(seqs, (std::vector<uint64_t>{1, 1, 2, 3})) << "the file is appended to, never truncated";
    EXPECT_EQ(Analytics::Events().size(), 3u);
}

TEST_F(AnalyticsTest, ConcurrentSendersGetUniqueIncreasingSeqAndWholeLines) {
    ASSERT_TRUE(Analytics::AttachFile(File()));
    // This makes 10000 events. The size check below needs them all in memory, so kMaxKeptEvents
    // must not drop under this product.
    constexpr int kThreads = 4, kPerThread = 2500;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string id = "T" + std::to_string(t) + ":" + std::to_string(i);
                // Mixing the four kinds lets the kind comparison at the end notice a file line
                // that does not match the event at the same index in memory.
                switch (i % 4) {
                    case 0:
                        Analytics::NewDesignEvent(id);
                        break;
                    case 1:
                        Analytics::NewAdEvent(AdAction::Show, AdType::Banner, "local", id);
                        break;
                    case 2:
                        Analytics::NewErrorEvent(ErrorSeverity::Info, id);
                        break;
                    case 3:
                        Analytics::NewProgressionEvent(ProgressionStatus::Start, id, id);
                        break;
                }
            }
        });
    for (auto& s : senders) s.join();

    const auto events = Analytics::Events();
    ASSERT_EQ(events.size(), size_t{kThreads * kPerThread});
    for (size_t i = 0; i < events.size(); ++i) ASSERT_EQ(events[i].seq, i + 1);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), events.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].value("seq", 0u), i + 1) << "file order is seq order";
        ASSERT_EQ(lines[i].value("kind", ""), events[i].kind);
    }
}

TEST_F(AnalyticsTest, OutsideStringsAreCappedAndAlwaysGiveValidJson) {
    ASSERT_TRUE(Analytics::AttachFile(File()));
    const size_t cap = Analytics::kMaxStringBytes;
    struct Case {
        const char* name;
        std::string message;
        std::string expected;  // as stored in memory
    };
    // The third message is cap + 1 bytes long. A plain cut at the cap would keep the first byte of
    // the two-byte character, so the text must shrink to cap - 1. The last message gives its
    // length, 12, because a string built from the bare literal would end at the zero byte.
    const std::vector<Case> cases = {
        {"over the cap", std::string(cap * 3, 'a'), std::string(cap, 'a')},
        {"at the cap", std::string(cap, 'a'), std::string(cap, 'a')},
        {"a two-byte character across the cap", std::string(cap - 1, 'a') + "\xC3\xA9",
         std::string(cap - 1, 'a')},
        {"invalid UTF-8", "bad \xFF\xFE bytes", "bad \xFF\xFE bytes"},
        {"control characters", std::string("nul \0 bell \x07", 12), std::string("nul \0 bell \x07", 12)},
    };
    for (const Case& c : cases) Analytics::NewErrorEvent(ErrorSeverity::Warning, c.message);

    const auto events = Analytics::Events();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(events[i].message, cases[i].expected);
        ASSERT_TRUE(lines[i].contains("message"));
        // Memory keeps the invalid bytes as sent, but the parser rejects them in JSON text, so the
        // file's version may differ in content and length. Hence a bound with 16 bytes of room
        // instead of equality.
        EXPECT_LE(lines[i]["message"].get<std::string>().size(), cap + 16);
    }
    EXPECT_EQ(lines[2]["message"], std::string(cap - 1, 'a')) << "no half character is left behind";
}

TEST_F(AnalyticsTest, MemoryKeepsTheLatestEventsOnly) {
    const size_t extra = 10;
    for (size_t i = 0; i < Analytics::kMaxKeptEvents + extra; ++i) Analytics::NewDesignEvent("E");
    const auto events = Analytics::Events();
    ASSERT_EQ(events.size(), Analytics::kMaxKeptEvents);
    // With 10 events too many, numbers 1 to 10 are dropped and the oldest one kept is 11.
    EXPECT_EQ(events.front().seq, extra + 1);
    EXPECT_EQ(events.back().seq, Analytics::kMaxKeptEvents + extra);
}

// A line is in the file as soon as the call returns: a killed process loses none.
TEST_F(AnalyticsTest, WrittenEventsSurviveKillNine) {
    constexpr int kEvents = 300;
    // The pipe tells the parent when the child's last event call has returned. Killing the child
    // earlier would make the number of lines depend on timing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Analytics::AttachFile(File());
        for (int i = 0; i < kEvents; ++i) Analytics::NewDesignEvent("E" + std::to_string(i));
        // _exit leaves without running exit handlers or the rest of the test program in the child.
        // After a good write the child stays alive, so that the signal is what ends it.
        if (write(ready[1], "x", 1) != 1) _exit(3);
        while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 and fail. Left open, it would make the read wait forever.
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or stream flush runs in the child. Lines still
    // held in a buffer inside the process would be missing from the count.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Lines().size(), size_t{kEvents});
}

}  // namespace
