#pragma once
// The debug log: info, warning and error lines from every subsystem.
// Thread-safe. Lines go to stderr (unless quiet), to <data-dir>/debug.log once a
// file is attached, and to an in-memory capture that tests read.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // A log file past this size moves to "<file>.1" and a fresh one starts.
    static constexpr size_t kMaxFileBytes = 4u << 20;

    // Appends every later line to this file (created if missing), rotating at
    // maxBytes. Empty path detaches.
    static void AttachFile(const std::filesystem::path& file, size_t maxBytes = kMaxFileBytes);
    // Stops echoing to stderr (tests, benchmarks). The file and the capture still get lines.
    static void SetQuiet(bool quiet);

    // In-memory capture, for tests: every line since the last Clear.
    static std::vector<LogLine> Captured();
    static void ClearCaptured();
    // True when some captured line contains the text.
    static bool Contains(const std::string& text);
};

}  // namespace engine
