// libFuzzer target for the daily-rewards record (a file in the data folder is
// outside input). Build with clang and -DTAXI_FUZZ=ON. Each input is written as
// the record; whatever it holds, today's status stays in range, and a claim
// made on it leaves nothing more to claim today.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/sdk/DailyRewards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::DailyRewards;
    // The record, removed when the fuzzer exits.
    struct RecordFile {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("daily-record-fuzz-" + std::to_string(::getpid()) + ".json");
        ~RecordFile() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const RecordFile record;
    const std::filesystem::path& file = record.path;
    static const bool quiet = (engine::Debug::SetQuiet(true), true);
    (void)quiet;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);

    DailyRewards::Reset();
    DailyRewards::SetRecordFile(file);
    DailyRewards::SetClock([] {
        return std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December,
                                           std::chrono::day{25}};
    });
    const DailyRewards::Status s = DailyRewards::Today();
    if (s.day < 1 || s.day > DailyRewards::kCycleDays) __builtin_trap();
    if (s.claimedInCycle < 0 || s.claimedInCycle > DailyRewards::kCycleDays) __builtin_trap();
    if (s.claimable && s.clockBehind) __builtin_trap();
    int heard = 0;
    DailyRewards::AddClaimHandler(&heard, [&heard](int day) { heard = day; });
    const int claimed = DailyRewards::ClaimToday();
    if (claimed != (s.claimable ? s.day : 0) || heard != claimed) __builtin_trap();
    if (DailyRewards::Today().claimable) __builtin_trap();
    DailyRewards::Reset();
    return 0;
}
