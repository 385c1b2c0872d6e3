#pragma once
// Helpers for end-to-end runs of the taxi binary: a throwaway data folder and
// a run with its output captured to a log file.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace e2e {

// The data folder (and anything else) of one run, removed when the run's test is done.
struct TempDir : testkit::TempFolder {
    TempDir() : TempFolder("taxi-e2e") {}
};

// Runs the game with `args` (each quoted); returns its exit status, or -1 when it did not exit normally.
inline int RunTaxi(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::string cmd = TAXI_BINARY;
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " > '" + log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace e2e
