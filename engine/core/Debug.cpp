/*
 * Records each log line in memory, echoes it to stderr unless quiet, and appends it to a file when
 * one is open. All of this works on a single LogState, created on first use, and every public call
 * takes its mutex, so lines from different threads stay whole. Trouble with the file goes straight
 * to stderr and does not stop the capture.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

#include "engine/core/RotatingFile.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    RotatingFile file;
    bool fileFailed = false;  // said once on stderr, not again per line
    bool quiet = false;
    std::vector<LogLine> captured;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Debug::Log(const std::string& text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(const std::string& text) { Write(LogLevel::Warning, text); }
void Debug::LogError(const std::string& text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The capture is bounded so a long soak run cannot grow without limit.
    constexpr size_t kMaxCaptured = 200000;
    // At 200000 lines the oldest 100000 go in one erase, so the costly shift happens once per
    // 100000 lines. After the push below, 100001 remain.
    if (s.captured.size() >= kMaxCaptured)
        s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
    s.captured.push_back({level, text});
    if (!s.quiet) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    if (s.file.IsOpen()) {
        std::string error;
        const std::string line = std::string(Prefix(level)) + text + '\n';
        if (!s.file.Append(line, error)) {
            // Printed directly, even when quiet: LogError would lock the mutex this thread already
            // holds. One report covers a run of failures, and a successful append arms it again.
            if (!s.fileFailed)
                std::fprintf(stderr, "[error] cannot write %s: %s\n", s.file.path().c_str(), error.c_str());
            s.fileFailed = true;
        } else {
            s.fileFailed = false;
        }
    }
}

void Debug::AttachFile(const std::filesystem::path& file, size_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Closing first makes an empty path a plain detach. Clearing the flag lets the new file report
    // its own first failure.
    s.file.Close();
    s.fileFailed = false;
    std::string error;
    if (!file.empty() && !s.file.Open(file, maxBytes, error))
        std::fprintf(stderr, "[error] cannot open the log %s: %s\n", file.c_str(), error.c_str());
}

void Debug::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

std::vector<LogLine> Debug::Captured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.captured;
}

void Debug::ClearCaptured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

bool Debug::Contains(const std::string& text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& line : s.captured)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
