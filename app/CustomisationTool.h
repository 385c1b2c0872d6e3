#pragma once
// `taxi customisation FILE`: the saved customisation file's record as one JSON
// line, {"file_Name": ..., "currentRim": ..., "currentTires": ...}, or `null`
// when the file holds no record (damaged, another class, not an object graph).
#include <filesystem>

// Returns the process exit status: 0 with a reading either way, 2 when the file
// cannot be opened.
int RunCustomisationTool(const std::filesystem::path& file);
