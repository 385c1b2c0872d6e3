#pragma once
// Helpers for end-to-end runs of the taxi binary: a throwaway data folder and
// a run with its output captured to a log file.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/taxi-e2e-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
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
