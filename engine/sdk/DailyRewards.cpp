/*
 * Works out which day of the reward cycle today is by comparing today's date with one stored
 * record, the last claim. Each status query or claim first makes sure that record is loaded from
 * the current file, then derives the answer from the gap in days. A claim updates the record in
 * memory, saves it, and then calls the handlers with the day number. The record, clock, file
 * override and handlers share one static state with no locking, so calls must stay on one thread.
 */
#include "engine/sdk/DailyRewards.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"

namespace engine {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// The record is a few dozen bytes; anything much larger is not ours.
constexpr size_t kMaxRecordBytes = 4096;

// The last claim: its local date and its day of the cycle.
struct Record {
    year_month_day date;
    int day = 0;
};

struct State {
    std::optional<std::filesystem::path> fileOverride;
    // Compared with the current path on each use, so a change of data folder causes a reload.
    std::filesystem::path loadedFrom;  // the file `last` was read from
    bool loaded = false;
    std::optional<Record> last;
    DailyRewards::Clock clock;
    std::vector<std::pair<const void*, DailyRewards::Handler>> handlers;
};

State& S() {
    static State state;
    return state;
}

std::filesystem::path RecordFile() {
    // An override counts even when it is an empty path: claims are then held in memory only.
    if (S().fileOverride) return *S().fileOverride;
    const std::string folder = Application::persistentDataPath();
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / DailyRewards::kRecordName;
}

std::string FormatDate(const year_month_day& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return text;
}

std::optional<year_month_day> ParseDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The extra %c catches trailing characters that the length test lets through: "2024-03-09"
    // converts three items and passes, while "2024-3-9xy" is also ten characters but converts a
    // fourth and is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3)
        return std::nullopt;
    const year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // Refuses dates that scan well but do not exist, such as 2023-02-29.
    if (!date.ok()) return std::nullopt;
    return date;
}

// The record in `bytes`, or nullopt (with the reason) when it is not a valid one.
std::optional<Record> ParseRecord(const std::string& bytes, std::string& why) {
    // With exceptions turned off, bad text comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    const auto date = j.find("lastClaimDate");
    const auto day = j.find("lastClaimDay");
    if (date == j.end() || !date->is_string() || day == j.end() || !day->is_number_integer()) {
        why = "lastClaimDate or lastClaimDay missing";
        return std::nullopt;
    }
    const auto parsed = ParseDate(date->get<std::string>());
    if (!parsed) {
        why = "lastClaimDate is not a calendar date";
        return std::nullopt;
    }
    // Read as 64 bits and range-checked before narrowing, so a huge number cannot wrap into 1..7.
    const int64_t n = day->get<int64_t>();
    if (n < 1 || n > DailyRewards::kCycleDays) {
        why = "lastClaimDay is outside 1.." + std::to_string(DailyRewards::kCycleDays);
        return std::nullopt;
    }
    return Record{*parsed, static_cast<int>(n)};
}

void Load() {
    State& s = S();
    const std::filesystem::path file = RecordFile();
    if (s.loaded && file == s.loadedFrom) return;
    // Set before the read, so a missing or damaged file is not read again, nor its warning
    // repeated, on later calls.
    s.loaded = true;
    s.loadedFrom = file;
    s.last.reset();
    if (file.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // no claims yet
    const std::optional<std::string> bytes = ReadFileCapped(file, kMaxRecordBytes);
    // This reason stands when the read itself fails; otherwise ParseRecord replaces it with its
    // own.
    std::string why = "unreadable or over " + std::to_string(kMaxRecordBytes) + " bytes";
    if (bytes) s.last = ParseRecord(*bytes, why);
    if (!s.last)
        Debug::LogWarning("DailyRewards: the record " + file.string() + " is damaged (" + why +
                          "); counting no claims yet");
}

void Save(const Record& r) {
    const std::filesystem::path file = RecordFile();
    // No file to write to; the claim already sits in the state.
    if (file.empty()) return;
    const nlohmann::json j = {{"lastClaimDate", FormatDate(r.date)}, {"lastClaimDay", r.day}};
    if (!WriteFileAtomic(file, j.dump() + "\n"))
        Debug::LogWarning("DailyRewards: could not write " + file.string() +
                          "; today's claim holds until the game closes");
}

year_month_day Now() { return S().clock ? S().clock() : DailyRewards::LocalToday(); }

}  // namespace

year_month_day DailyRewards::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become March 2024.
    return year_month_day{std::chrono::year{local.tm_year + 1900},
                          std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                          std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

namespace {

// Where `date` stands against the last claim.
DailyRewards::Status StatusOn(const year_month_day& date) {
    constexpr int kCycleDays = DailyRewards::kCycleDays;
    // Must come before `last` is read, since it may replace or clear it.
    Load();
    const std::optional<Record>& last = S().last;
    if (!last) return {};
    // Counting in serial days handles month ends and leap years: from 28 February to 1 March is 1
    // day in 2023 but 2 in 2024.
    const auto gap = (sys_days{date} - sys_days{last->date}).count();  // whole days
    // Nothing can be claimed until the clock passes the last claim's date, and the streak is kept
    // meanwhile.
    if (gap < 0) return {last->day, false, last->day, true};
    if (gap == 0) return {last->day, false, last->day, false};
    if (gap == 1) {
        if (last->day >= kCycleDays) return {1, true, 0, false};  // a full week: a new cycle
        // After day 3 was claimed yesterday, this gives day 4, claimable, with 3 days claimed.
        return {last->day + 1, true, last->day, false};
    }
    return {};  // a missed day: the cycle starts again
}

}  // namespace

DailyRewards::Status DailyRewards::Today() { return StatusOn(Now()); }

int DailyRewards::ClaimToday() {
    // Read once, so midnight passing during the call cannot pair one date's status with another
    // date's record.
    const year_month_day date = Now();
    const Status now = StatusOn(date);
    if (!now.claimable) return 0;
    // Tested before anything is recorded, so the day is not used up when nobody could grant the
    // prize.
    if (S().handlers.empty()) {
        Debug::LogWarning("DailyRewards: nothing listens for the claim; day " + std::to_string(now.day) +
                          " stays unclaimed");
        return 0;
    }
    const Record r{date, now.day};
    // Stored before the handlers run, so a handler that asks for today's status sees the day as
    // claimed, and a nested claim on the same date returns 0.
    S().last = r;
    Save(r);
    Debug::Log("DailyRewards: day " + std::to_string(now.day) + " claimed on " + FormatDate(r.date));
    // A copy, so a handler may add or remove handlers.
    const auto handlers = S().handlers;
    for (const auto& [owner, handler] : handlers)
        if (handler) handler(now.day);
    return now.day;
}

void DailyRewards::AddClaimHandler(const void* owner, Handler handler) {
    for (auto& entry : S().handlers)
        if (entry.first == owner) {
            // The replacement keeps the owner's place in the calling order.
            entry.second = std::move(handler);
            return;
        }
    S().handlers.emplace_back(owner, std::move(handler));
}

void DailyRewards::RemoveClaimHandler(const void* owner) {
    std::erase_if(S().handlers, [owner](const auto& entry) { return entry.first == owner; });
}

bool DailyRewards::HasClaimHandlers() { return !S().handlers.empty(); }

void DailyRewards::SetRecordFile(std::filesystem::path file) {
    S().fileOverride = std::move(file);
    // Forces a fresh read even when the path is the same as before.
    S().loaded = false;
}

void DailyRewards::SetClock(Clock clock) { S().clock = std::move(clock); }

void DailyRewards::Reset() { S() = State{}; }

}  // namespace engine
