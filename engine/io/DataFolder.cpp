#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr const char* kFolderName = "taxi-game";

std::string ErrnoText(int error) { return std::strerror(error); }

// Every missing component gets 0700: the profile is private to the player.
void CreateFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return;
        throw std::runtime_error("data folder " + folder.string() + " exists but is not a folder");
    }
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            // The umask may have taken bits away; the folder must still be usable by its owner.
            ::chmod(partial.c_str(), 0700);
            continue;
        }
        const int error = errno;
        if (error == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        throw std::runtime_error(
            "cannot create the data folder " + folder.string() + ": " + partial.string() + ": " +
            (error == EEXIST ? std::string("exists but is not a folder") : ErrnoText(error)));
    }
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& flag) {
    std::filesystem::path folder;
    if (flag) {
        if (flag->empty()) throw std::runtime_error("--data-dir was given an empty path");
        folder = *flag;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
               xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        // A relative $XDG_DATA_HOME is invalid and is ignored, as the base-directory rules say.
        folder = std::filesystem::path(xdg) / kFolderName;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share" / kFolderName;
    } else {
        throw std::runtime_error("no data folder: pass --data-dir, or set $XDG_DATA_HOME or $HOME");
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) throw std::runtime_error("data folder " + folder.string() + ": " + ec.message());
    absolute = absolute.lexically_normal();
    // lexically_normal keeps a trailing separator as an empty last component.
    if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    CreateFolder(absolute);
    return absolute;
}

namespace {

bool IsOwnName(const std::string& name) {
    // From "Pellix_" on: the promotion panels' cached descriptors and downloaded icons.
    static constexpr const char* kPrefixes[] = {
        "profile.db",         "debug.log",       "analytics.jsonl", "settings.json",   "navmesh-",
        "daily-rewards.json", "ad-network.json", "Pellix_",         "GameLink",        "Gamelink",
        "icon_Ads.json",      "IconAds_",        "NativeAds_",      "SelfCrossPromo_", "."};
    for (const char* prefix : kPrefixes)
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

bool IsDataFolderFile(const std::filesystem::path& folder, const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path home = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Follow links by hand too: weakly_canonical leaves a link to a file not yet made unresolved.
    fs::path target = fs::absolute(file, ec);
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path to = fs::read_symlink(target, ec);
        if (ec) break;
        target = to.is_absolute() ? to : target.parent_path() / to;
    }
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
    if (target.parent_path() == home && IsOwnName(target.filename().string())) return true;
    // A hard link elsewhere to one of them.
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return false;
    for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsOwnName(it->path().filename().string())) continue;
        struct stat own {};
        if (::stat(it->path().c_str(), &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino)
            return true;
    }
    return false;
}

}  // namespace engine
