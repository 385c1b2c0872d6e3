/*
 * Finds the navigation mesh for an input on disk, or builds it and stores it for the next run. The
 * input's hash names the file, so changed geometry or settings lead to another file instead of
 * overwriting this one. A file that is found must parse, carry the same hash and match the layout
 * planned from the input, checked in that order. A failed check ends in the same build and write
 * that a missing file does. Nothing is kept in memory between calls; the folder is the only shared
 * state.
 */
#include "engine/nav/NavMeshCache.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/detail/NavLayout.h"
#include "engine/nav/detail/NavMeshFormat.h"

namespace engine {

namespace {

// No valid cache file comes near this; a bigger file is not read at all.
constexpr size_t kMaxCacheBytes = 512u << 20;
// A temporary file of a writer still running is left alone, unless it is this old.
constexpr std::chrono::hours kTemporaryMaxAge{1};

// Zero padding fixes the length: hash 0x2a gives navmesh-000000000000002a.bin, 28 characters, well
// inside the buffer.
std::filesystem::path FileFor(std::uint64_t hash, const std::filesystem::path& folder) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016" PRIx64 ".bin", hash);
    return folder / name;
}

// WriteFileAtomic names its temporary ".<file>.tmp-<pid>-<n>"; the writer's pid
// tells whether the file may still be in use.
bool WriterGone(const std::string& name) {
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos) return true;
    char* end = nullptr;
    // Skips the five characters of ".tmp-". For a name ending in ".tmp-812-3" this reads 812 and
    // leaves end on the dash before the 3.
    const long pid = std::strtol(name.c_str() + at + 5, &end, 10);
    // A name without a readable pid counts as abandoned. Zero and negative numbers must not reach
    // kill, which takes them as process groups.
    if (pid <= 0 || !end || *end != '-') return true;
    // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH means gone;
    // EPERM means it runs under another user, so its file stays.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::filesystem::path NavMeshCache::UserFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "taxi-game";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "taxi-game";
    return {};
}

std::filesystem::path NavMeshCache::CacheFile(const NavBuildInput& input,
                                              const std::filesystem::path& folder) {
    return FileFor(NavMeshBuilder::ContentHash(input), folder);
}

int NavMeshCache::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that does not exist sets ec instead of throwing, so the loop is skipped and the
    // result is 0.
    std::filesystem::directory_iterator it(folder, ec), end;
    int removed = 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(".navmesh-") || name.find(".bin.tmp-") == std::string::npos) continue;
        std::error_code statError;
        if (!it->is_regular_file(statError)) continue;
        const auto written = it->last_write_time(statError);
        // When the time cannot be read the file does not count as old, and the pid alone decides.
        const bool old = !statError && now - written > kTemporaryMaxAge;
        // Age overrides the pid because pids are reused: an unrelated process may now have the
        // dead writer's number.
        if (!old && !WriterGone(name)) continue;
        if (std::filesystem::remove(it->path(), statError)) ++removed;
    }
    if (removed > 0)
        Debug::Log("nav: removed " + std::to_string(removed) + " unfinished cache file" +
                   (removed == 1 ? "" : "s") + " from " + folder.string());
    return removed;
}

NavMeshCache::Result NavMeshCache::LoadOrBuild(const NavBuildInput& input,
                                               const std::filesystem::path& folder) {
    Result result;
    const std::uint64_t hash = NavMeshBuilder::ContentHash(input);
    result.file = FileFor(hash, folder);
    RemoveStaleTemporaries(folder);

    if (std::optional<std::string> bytes = ReadFileCapped(result.file, kMaxCacheBytes)) {
        std::unique_ptr<NavMesh> mesh =
            NavMesh::Load(std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()));
        std::string why = mesh ? "" : "is damaged";
        if (mesh && mesh->inputHash() != hash) why = "was made from other input";
        if (why.empty()) {
            // The hashes match, yet every field that shapes queries is held
            // against what this input builds: a file edited and re-sealed must
            // not set the tiling (a tile a hair wide hangs the first query).
            std::string differs;
            const std::optional<detail::NavLayout> layout = detail::PlanLayout(input, differs);
            if (layout && detail::MatchesInput(mesh->impl(), input, *layout, differs)) {
                result.mesh = std::move(mesh);
                result.loadedFromCache = true;
                return result;
            }
            why = "does not match its input (" + differs + ")";
        }
        Debug::LogWarning("nav: cache file " + result.file.string() + " " + why + "; rebuilding");
    }

    result.mesh = NavMeshBuilder::Build(input);
    // Malformed input leaves nothing to store; the result still names the file.
    if (!result.mesh) return result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<unsigned char> image = result.mesh->Serialize();
    if (!WriteFileAtomic(result.file,
                         std::string_view(reinterpret_cast<const char*>(image.data()), image.size())))
        Debug::LogWarning("nav: could not write the cache file " + result.file.string() +
                          "; the mesh will be built again next time");
    return result;
}

}  // namespace engine
