#pragma once
// The saved customisation record of a vehicle: which rim and tyre models it
// wears and the name it was saved under. Read (never written) from a file in
// the data folder by the rim fitter and by `taxi customisation`. Only a root
// object of a class named "PlayerData" (any library) with a string `file_Name`
// and int32 `currentRim` and `currentTires`, matched by name, is a record.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct CustomisationRecord {
    std::string file_Name;
    std::int32_t currentRim = 0;
    std::int32_t currentTires = 0;

    // The record held by the bytes of a saved file, or nullopt (no record).
    static std::optional<CustomisationRecord> Parse(std::span<const std::uint8_t> bytes);

    enum class FileStatus { Read, NotFound, Unreadable };
    // Reads and parses a regular file (at most the reader's size cap). nullopt for
    // no record; `status` (when given) tells whether the file could be opened and
    // read (a folder, a pipe or a device is Unreadable).
    // A damaged file is logged once with its name and the reason.
    static std::optional<CustomisationRecord> Load(const std::filesystem::path& file,
                                                   FileStatus* status = nullptr);
};

}  // namespace engine
