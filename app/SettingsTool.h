#pragma once
// `taxi settings`: the settings in force (defaults, and the values of the
// settings file), one a line: key, type, value as JSON, where it came from,
// and where it applies.
#include <filesystem>
#include <optional>

// Returns the process exit status: 0, or 1 when the file is present but unusable.
int RunSettingsTool(const std::filesystem::path& dataDir, const std::optional<std::filesystem::path>& file);
