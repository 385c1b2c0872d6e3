#pragma once
// The data folder holds the profile, caches, analytics.jsonl and debug.log.
// Files in it are outside input (the player, or another program, can change
// them), so reads are capped and writes replace a file in one step.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// `--data-dir` when given, else $XDG_DATA_HOME/taxi-game (an absolute
// $XDG_DATA_HOME only), else $HOME/.local/share/taxi-game. Missing folders are
// created with mode 0700; an existing folder keeps its mode. Returns an
// absolute path. Throws std::runtime_error naming the folder and the reason
// when it cannot be found or created.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& flag);

// The whole file, or nullopt when it is missing, not a regular file, larger
// than maxBytes or unreadable.
std::optional<std::string> ReadFileCapped(const std::filesystem::path& file, size_t maxBytes);

// True when `file` is, or would replace, one of the data folder's own files:
// the profile and its SQLite sidecars and set-aside copies, the logs and their
// rotated copies, the settings, the daily-rewards record, the ad network's settings, caches and
// temporaries (any name starting with a dot). Links are followed, so another
// name for one of them counts too. Output a tool is asked to write (telemetry,
// screenshots) is refused there.
bool IsDataFolderFile(const std::filesystem::path& folder, const std::filesystem::path& file);

// Writes a temporary file in the same folder, syncs it and renames it over
// `file`, so a reader (or a crash) sees the old contents or the new, never a
// mix. Returns false, with a log line, when any step fails; `file` is then unchanged.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
