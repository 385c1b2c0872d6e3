#pragma once
// `taxi profile dump|get|set`: reads and writes the stored profile directly.
#include <filesystem>
#include <string>
#include <vector>

// Returns the process exit status.
int RunProfileTool(const std::filesystem::path& dataDir, const std::vector<std::string>& args);
