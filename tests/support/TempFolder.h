#pragma once
// A folder of its own for one test, or one suite of tests: made empty under
// the system's temporary folder with a name that no other process holds
// (mkdtemp), and removed with everything in it when the object goes. Tests
// running side by side, in one checkout or several, never share one.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testkit {

class TempFolder {
public:
    // `prefix` names the folder after its test, for whoever finds one left by a crash.
    explicit TempFolder(const std::string& prefix = "taxi-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // Empties the folder, for the next case of a table that needs a clean one.
    void Clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path path_;
};

}  // namespace testkit
