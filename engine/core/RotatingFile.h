#pragma once
// An append-only text file that stays bounded: once a write would take it
// past its size, the file is renamed to "<name>.1" (replacing the older copy)
// and a fresh one is started, so at most about twice the bound is ever kept.
// Debug and Analytics own one each for debug.log and analytics.jsonl. Not
// thread-safe by itself: the owner serialises calls.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class RotatingFile {
public:
    RotatingFile() = default;
    ~RotatingFile();
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    // Opens (creating with mode 0600) for appending; false with `error` set when it cannot.
    bool Open(const std::filesystem::path& file, size_t maxBytes, std::string& error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return file_; }

    // Appends the bytes in one write where the system allows, rotating first
    // when they would not fit. False with `error` set when the write failed.
    bool Append(std::string_view bytes, std::string& error);
    // The older copy a rotation keeps.
    static std::filesystem::path OlderCopy(const std::filesystem::path& file);

private:
    bool Rotate(std::string& error);

    int fd_ = -1;
    std::filesystem::path file_;
    size_t maxBytes_ = 0;
    size_t size_ = 0;  // bytes in the file as this writer knows them
};

}  // namespace engine
