#include "engine/core/RotatingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

RotatingFile::~RotatingFile() { Close(); }

std::filesystem::path RotatingFile::OlderCopy(const std::filesystem::path& file) {
    return std::filesystem::path(file.string() + ".1");
}

bool RotatingFile::Open(const std::filesystem::path& file, size_t maxBytes, std::string& error) {
    Close();
    // O_APPEND: each write lands at the end even if another process appends too.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    fd_ = fd;
    file_ = file;
    maxBytes_ = maxBytes;
    size_ = static_cast<size_t>(st.st_size);
    return true;
}

void RotatingFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    file_.clear();
    size_ = 0;
}

bool RotatingFile::Rotate(std::string& error) {
    // Renaming the open file keeps every line written so far in the older copy.
    if (::rename(file_.c_str(), OlderCopy(file_).c_str()) != 0) {
        error = std::string("cannot rotate: ") + std::strerror(errno);
        return false;
    }
    const std::filesystem::path file = file_;
    const size_t maxBytes = maxBytes_;
    return Open(file, maxBytes, error);
}

bool RotatingFile::Append(std::string_view bytes, std::string& error) {
    if (fd_ < 0) {
        error = "not open";
        return false;
    }
    if (size_ > 0 && size_ + bytes.size() > maxBytes_ && !Rotate(error)) {
        // Keep writing to the file we have: an oversized log beats a lost one.
        if (fd_ < 0) return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        size_ += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace engine
