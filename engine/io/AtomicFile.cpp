/*
 * Reads, replaces, checks and removes whole files through POSIX calls. A write fills a temporary,
 * syncs and closes it, renames it over the target and then syncs the folder, and that order is
 * what keeps the target whole. Failed system calls come back as nullopt or false, while
 * JoinFileName throws on a bad name.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/core/Debug.h"

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// write may take fewer bytes than offered, so the written front is cut off and the rest tried
// again: 10 bytes with 4 taken leaves 6. On false, errno still holds the reason, and the caller
// must save it before another call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadFileCapped(const std::filesystem::path& file, size_t maxBytes) {
    // O_NONBLOCK so a FIFO planted under the expected name cannot hang the caller.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    // Stays empty until the end of the file is reached, so a read that fails halfway never returns
    // part of the contents.
    std::optional<std::string> result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The size from fstat is only a hint: the file can grow while we read,
        // so the cap is enforced on the bytes actually read.
        std::string bytes;
        // Limited by the cap, so a huge file cannot cause a huge reservation.
        bytes.reserve(std::min<size_t>(static_cast<size_t>(st.st_size), maxBytes));
        char buffer[64 * 1024];
        bool ok = true;
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            if (n == 0) break;
            // Checked before appending, so bytes never grows past the cap. With maxBytes 100, a
            // file of 100 bytes passes and one of 101 is refused.
            if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
                ok = false;
                break;
            }
            bytes.append(buffer, static_cast<size_t>(n));
        }
        if (ok) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};  // temporaries of two writers in one process never collide
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The same folder means the same file system, which rename needs. The process id keeps two
    // processes apart, and the leading dot makes IsDataFolderFile count the name as the folder's
    // own.
    const std::filesystem::path temp =
        folder / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1)));
    // Only for use once the temporary exists, since it deletes it. The error is passed in because
    // close may overwrite errno.
    auto fail = [&](const std::string& step, int error) {
        Debug::LogWarning("Cannot write " + file.string() + ": " + step + ": " + ErrnoText(error));
        ::unlink(temp.c_str());
        return false;
    };

    // O_EXCL refuses a name that is already there, even a link. The target takes over this file's
    // owner-only mode after the rename.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Does not go through fail: the temporary was not created here, so a file under that name
        // is not ours to delete.
        const int error = errno;
        Debug::LogWarning("Cannot write " + file.string() + ": create " + temp.string() + ": " +
                          ErrnoText(error));
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return fail("write", error);
    }
    // Without this sync before the rename, a crash could leave the new name pointing at data that
    // never reached the disk.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("fsync", error);
    }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("rename", errno);
    // The rename itself is only durable once the folder is synced.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place, so a failed folder sync does not turn the result into
    // false.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    return WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool FileExists(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::filesystem::path& file) {
    struct stat st {};
    // lstat looks at the link itself, so a dangling link or a link to a folder is removed like a
    // file.
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        Debug::LogWarning("Cannot remove " + file.string() + ": " + ErrnoText(errno));
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        Debug::LogWarning("Cannot remove " + file.string() + ": it is a folder");
        return false;
    }
    // A link is removed itself, never what it points to.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        Debug::LogWarning("Cannot remove " + file.string() + ": " + ErrnoText(errno));
        return false;
    }
    return true;
}

std::filesystem::path JoinFileName(const std::filesystem::path& folder, std::string_view name) {
    // The length 3 is given explicitly because a string_view made from the bare literal would end
    // before the NUL.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain) throw std::invalid_argument("not a plain file name: \"" + std::string(name) + "\"");
    return folder / std::string(name);
}

}  // namespace engine
