#pragma once
// The daily-rewards service a phone build gets from its platform: it counts the
// local calendar days on which the player comes back and lets the day's prize
// be claimed once per date. Days run 1..7 on consecutive dates and then start
// at 1 again; a missed date starts again at 1; a clock moved back before the
// last claim gives no claim until that date has passed. Each claim raises a
// process-wide event with the day number; the game decides the prizes and
// builds the panel. The record of claims is its own small file in the data
// folder, replaced in one step; a damaged record counts as no claims yet.
// Static, main thread only; the first use loads the record.
#include <chrono>
#include <filesystem>
#include <functional>

namespace engine {

class DailyRewards {
public:
    static constexpr int kCycleDays = 7;
    static constexpr const char* kRecordName = "daily-rewards.json";  // in the data folder

    using Clock = std::function<std::chrono::year_month_day()>;  // today's local calendar date
    using Handler = std::function<void(int day)>;

    // Where today stands against the record.
    struct Status {
        int day = 1;               // today's day, 1..7: the one to claim, or the one claimed today
        bool claimable = true;     // today's prize is still to be claimed
        int claimedInCycle = 0;    // days 1..claimedInCycle of the running cycle are claimed
        bool clockBehind = false;  // the clock reads a date before the last claim
    };

    static Status Today();

    // Claims today's prize: records the date and day, then raises the claim
    // event with the day. Returns that day, or 0 when nothing may be claimed
    // (already claimed today, the clock is behind, or no handler would receive
    // the prize). A record that cannot be written is logged and kept for this run.
    static int ClaimToday();

    // The claim event. One handler per owner: adding again replaces it. Handlers
    // may add or remove handlers while the event is raised.
    static void AddClaimHandler(const void* owner, Handler handler);
    static void RemoveClaimHandler(const void* owner);
    static bool HasClaimHandlers();

    // The record file; by default <persistent data path>/daily-rewards.json, and
    // none (claims kept in memory) while that path is empty. Setting it reloads.
    static void SetRecordFile(std::filesystem::path file);
    // Replaces the local clock (tests); empty restores it.
    static void SetClock(Clock clock);
    static std::chrono::year_month_day LocalToday();
    // Back to the start-up state: no handlers, the local clock, the default file, nothing loaded. For tests.
    static void Reset();
};

}  // namespace engine
