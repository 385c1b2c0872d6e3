#pragma once
// Small file operations for the data folder's caches, records and downloaded
// icons. The files are outside input (the player, or another program, can
// change them), so reads are capped, and a write replaces a file in one step:
// a reader, or a crash, sees the old contents or the new, never a mix.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The whole file, or nullopt when it is missing, not a regular file, larger
// than maxBytes or unreadable. A FIFO under the name does not block.
std::optional<std::string> ReadFileCapped(const std::filesystem::path& file, size_t maxBytes);

// Writes a temporary file in the same folder, syncs it and renames it over
// `file`. Returns false, with a log line, when any step fails; `file` is then
// unchanged and no temporary is left behind.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes);

// True when `file` names a regular file (links followed).
bool FileExists(const std::filesystem::path& file);

// Removes the file. True when nothing is left under that name afterwards (a
// missing file counts); false, with a log line, when it could not be removed
// or names a folder (folders are never removed here).
bool RemoveFile(const std::filesystem::path& file);

// `folder` / `name` for a plain file name. Names come from code, but a name
// that could leave the folder is refused all the same: throws
// std::invalid_argument for an empty name, ".", "..", or one holding '/', '\\'
// or a NUL.
std::filesystem::path JoinFileName(const std::filesystem::path& folder, std::string_view name);

}  // namespace engine
