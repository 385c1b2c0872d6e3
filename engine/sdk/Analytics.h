#pragma once
// The analytics service: progression, ad, error and design events, numbered in
// the order they happen and stamped with game time. Every event is kept in
// memory (tests read them there) and, once a file is attached, appended to it
// as one JSON object a line (<data-dir>/analytics.jsonl).
//
// Thread-safe: ad events arrive on the ads network's own thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The integer codes are part of the event format; never renumber them.
enum class ProgressionStatus {
    Undefined = 0,
    Start = 1,
    Complete = 2,
    Fail = 3,
    Purchase = 4,
    Button = 5,
    ScreenProgression = 6
};
enum class ErrorSeverity {
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Critical = 5,
    Custom = 6
};
enum class AdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
    AppOpen = 7
};

// One event as it was recorded. Only the fields of its kind are meaningful:
//   "progression": status, progression01, progression02 (nullopt when not given)
//   "ad":          action, type, sdk, placement
//   "error":       severity, message
//   "design":      eventId
struct AnalyticsEvent {
    uint64_t seq = 0;  // 1, 2, 3... in the order events were recorded
    double t = 0.0;    // game time from the clock, seconds
    std::string kind;
    int status = 0;    // ProgressionStatus
    int severity = 0;  // ErrorSeverity
    int action = 0;    // AdAction
    int type = 0;      // AdType
    std::optional<std::string> progression01, progression02;
    std::string sdk, placement, message, eventId;
};

class Analytics {
public:
    // Every string field is cut to this many bytes (at a character boundary).
    static constexpr size_t kMaxStringBytes = 8 * 1024;
    // Events kept in memory, and events kept for a file not attached yet.
    static constexpr size_t kMaxKeptEvents = 100000;
    // analytics.jsonl rotates at this size.
    static constexpr size_t kMaxFileBytes = 8u << 20;

    // Marks the service initialised; later calls change nothing. Events sent
    // before it are kept like any other.
    static void Initialize(const std::string& settingsNote);
    static bool IsInitialized();

    // Game time for the "t" of each event. Called from whichever thread sends
    // the event, so it must be safe to call from any thread. Empty gives 0.
    static void SetClock(std::function<double()> clock);

    static void NewProgressionEvent(ProgressionStatus status, std::string progression01);
    static void NewProgressionEvent(ProgressionStatus status, std::string progression01,
                                    std::string progression02);
    static void NewAdEvent(AdAction action, AdType type, std::string sdkName, std::string placement);
    static void NewErrorEvent(ErrorSeverity severity, std::string message);
    static void NewDesignEvent(std::string eventId);

    // Appends every later event to this file, after the events recorded
    // before any file was attached. Each line is written with one system call
    // as soon as the event is recorded, so a killed process loses none.
    // Past maxBytes the file moves to "<file>.1" and a fresh one starts.
    // An empty path detaches. Returns false (with a log line) if it cannot be opened.
    static bool AttachFile(const std::filesystem::path& file, size_t maxBytes = kMaxFileBytes);

    static std::vector<AnalyticsEvent> Events();
    static void ClearEvents();
    // Back to the start-up state: not initialised, no events, no file, seq from 1, no clock. For tests.
    static void Reset();

    // The JSON line of an event, without the newline.
    static std::string ToJsonLine(const AnalyticsEvent& event);
};

}  // namespace engine
