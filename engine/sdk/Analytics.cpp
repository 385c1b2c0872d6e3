/*
 * Turns each event call into a record with capped strings, then stamps, numbers and stores it
 * through one shared path. That path keeps recent events in memory and either appends a JSON line
 * to the attached file or queues the event until a file is attached. Attaching a file drains that
 * queue before newer events can be written. One process-wide state holds the queues, the file and
 * the counter, and its mutex guards them across threads.
 */
#include "engine/sdk/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/RotatingFile.h"

namespace engine {
namespace {

struct AnalyticsState {
    std::mutex mutex;
    bool initialized = false;
    // The number given to the newest event; it is raised before use, so the first event gets 1.
    uint64_t lastSeq = 0;
    std::function<double()> clock;
    std::deque<AnalyticsEvent> events;
    // Recorded while no file was attached; written when one is.
    std::deque<AnalyticsEvent> unwritten;
    RotatingFile file;
    // True while appends are failing, so a run of failures logs one error and a later success arms
    // the message again.
    bool writeFailed = false;
};

AnalyticsState& State() {
    // Built on first use, so an event sent during another file's static initialisation still finds
    // a working state.
    static AnalyticsState state;
    return state;
}

// Strings come from game code, ad networks and the network: cap them without
// splitting a UTF-8 sequence (the JSON writer would otherwise replace half a
// character).
std::string Cap(std::string text) {
    if (text.size() <= Analytics::kMaxStringBytes) return text;
    // text[end] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's lead byte: a three-byte character starting at 8191 gives a result of
    // 8191 bytes.
    size_t end = Analytics::kMaxStringBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

template <typename T>
void PushBounded(std::deque<T>& queue, T item) {
    // A full queue loses its oldest entry, so the newest 100000 events stay and the numbers of
    // those left may start above 1.
    if (queue.size() >= Analytics::kMaxKeptEvents) queue.pop_front();
    queue.push_back(std::move(item));
}

void CloseFile(AnalyticsState& s) { s.file.Close(); }

// Under the mutex, so lines appear in the file in seq order.
void WriteLine(AnalyticsState& s, const AnalyticsEvent& event) {
    std::string line = Analytics::ToJsonLine(event);
    line += '\n';
    std::string error;
    if (!s.file.Append(line, error)) {
        if (!s.writeFailed)
            Debug::LogError("Analytics: cannot append to " + s.file.path().string() + ": " + error);
        s.writeFailed = true;
        // The failed line is not queued for another try; the file then has a gap in its seq
        // values.
        return;
    }
    s.writeFailed = false;
}

void Record(AnalyticsEvent event) {
    AnalyticsState& s = State();
    std::function<double()> clock;
    {
        // Only the copy of the clock needs the lock, and the copy stays valid if another thread
        // replaces the clock meanwhile.
        std::lock_guard lock(s.mutex);
        clock = s.clock;
    }
    // The clock runs outside the lock so a clock that itself logs or sends cannot deadlock.
    const double t = clock ? clock() : 0.0;
    // JSON has no NaN or infinity, so a clock that returns one counts as 0.
    event.t = std::isfinite(t) ? t : 0.0;

    std::lock_guard lock(s.mutex);
    // Numbering and writing share one lock, which keeps seq order and file order the same. The
    // time was read earlier, so with two threads t may be slightly lower on the event with the
    // higher seq.
    event.seq = ++s.lastSeq;
    if (s.file.IsOpen())
        WriteLine(s, event);
    else
        PushBounded(s.unwritten, event);
    PushBounded(s.events, std::move(event));
}

}  // namespace

void Analytics::Initialize(const std::string& settingsNote) {
    AnalyticsState& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Checking and setting the flag under one lock lets just one of several racing callers
        // reach the log line below.
        if (s.initialized) return;
        s.initialized = true;
    }
    Debug::Log("Analytics initialised" +
               (settingsNote.empty() ? std::string() : " (" + Cap(settingsNote) + ")"));
}

bool Analytics::IsInitialized() {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

void Analytics::SetClock(std::function<double()> clock) {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

void Analytics::NewProgressionEvent(ProgressionStatus status, std::string progression01) {
    AnalyticsEvent e;
    e.kind = "progression";
    e.status = static_cast<int>(status);
    e.progression01 = Cap(std::move(progression01));
    Record(std::move(e));
}

void Analytics::NewProgressionEvent(ProgressionStatus status, std::string progression01,
                                    std::string progression02) {
    AnalyticsEvent e;
    e.kind = "progression";
    e.status = static_cast<int>(status);
    e.progression01 = Cap(std::move(progression01));
    // Set even when the text is empty, so the JSON line then has an empty progression02, while the
    // one-level overload leaves the key out.
    e.progression02 = Cap(std::move(progression02));
    Record(std::move(e));
}

void Analytics::NewAdEvent(AdAction action, AdType type, std::string sdkName, std::string placement) {
    AnalyticsEvent e;
    e.kind = "ad";
    e.action = static_cast<int>(action);
    e.type = static_cast<int>(type);
    e.sdk = Cap(std::move(sdkName));
    e.placement = Cap(std::move(placement));
    Record(std::move(e));
}

void Analytics::NewErrorEvent(ErrorSeverity severity, std::string message) {
    AnalyticsEvent e;
    e.kind = "error";
    e.severity = static_cast<int>(severity);
    e.message = Cap(std::move(message));
    Record(std::move(e));
}

void Analytics::NewDesignEvent(std::string eventId) {
    AnalyticsEvent e;
    e.kind = "design";
    e.eventId = Cap(std::move(eventId));
    Record(std::move(e));
}

bool Analytics::AttachFile(const std::filesystem::path& file, size_t maxBytes) {
    AnalyticsState& s = State();
    std::unique_lock lock(s.mutex);
    // The old file is closed before the new path is tried, so it stays detached even if the new
    // one cannot be opened.
    CloseFile(s);
    if (file.empty()) return true;
    std::string error;
    if (!s.file.Open(file, maxBytes, error)) {
        // Logging happens without the mutex, so anything the log call sets off can still record
        // events.
        lock.unlock();
        Debug::LogError("Analytics: cannot open " + file.string() + ": " + error +
                        "; events are kept in memory only");
        return false;
    }
    s.writeFailed = false;
    // The lock is still held here, so an event from another thread waits and lands after the whole
    // backlog.
    for (const AnalyticsEvent& e : s.unwritten) WriteLine(s, e);
    s.unwritten.clear();
    return true;
}

std::vector<AnalyticsEvent> Analytics::Events() {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.events.begin(), s.events.end()};
}

void Analytics::ClearEvents() {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    // Numbering goes on, and events still waiting for a file are kept and will be written when one
    // is attached.
    s.events.clear();
}

void Analytics::Reset() {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    s.initialized = false;
    s.lastSeq = 0;
    s.clock = nullptr;
    s.events.clear();
    s.unwritten.clear();
    s.writeFailed = false;
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& e) {
    // The ordered type keeps keys in insertion order, so each line starts with seq, t and kind.
    nlohmann::ordered_json j;
    j["seq"] = e.seq;
    j["t"] = e.t;
    j["kind"] = e.kind;
    if (e.kind == "progression") {
        j["status"] = e.status;
        if (e.progression01) j["progression01"] = *e.progression01;
        if (e.progression02) j["progression02"] = *e.progression02;
    } else if (e.kind == "ad") {
        j["action"] = e.action;
        j["type"] = e.type;
        j["sdk"] = e.sdk;
        j["placement"] = e.placement;
    } else if (e.kind == "error") {
        j["severity"] = e.severity;
        j["message"] = e.message;
    } else if (e.kind == "design") {
        j["event"] = e.eventId;
    }
    // Invalid UTF-8 (from an ad network, say) becomes U+FFFD rather than an exception.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
