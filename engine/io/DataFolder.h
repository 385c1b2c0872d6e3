#pragma once
// The data folder holds the profile, caches, analytics.jsonl and debug.log.
// Files in it are outside input (the player, or another program, can change
// them), so reads are capped and writes replace a file in one step (the file
// operations of AtomicFile.h, included here for the folder's users).
#include <filesystem>
#include <optional>

#include "engine/io/AtomicFile.h"

namespace engine {

// `--data-dir` when given, else $XDG_DATA_HOME/taxi-game (an absolute
// $XDG_DATA_HOME only), else $HOME/.local/share/taxi-game. Missing folders are
// created with mode 0700; an existing folder keeps its mode. Returns an
// absolute path. Throws std::runtime_error naming the folder and the reason
// when it cannot be found or created.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& flag);

// True when `file` is, or would replace, one of the data folder's own files:
// the profile and its SQLite sidecars and set-aside copies, the logs and their
// rotated copies, the settings, the daily-rewards record, the ad network's settings, caches (the promotion
// panels' descriptors and icons too) and temporaries (any name starting with a dot). Links are followed, so
// another name for one of them counts too. Output a tool is asked to write (telemetry, screenshots) is
// refused there.
bool IsDataFolderFile(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace engine
