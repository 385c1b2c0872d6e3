#include "engine/nav/NavMeshCache.h"

#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {

// No valid cache file comes near this; a bigger file is not read at all.
constexpr size_t kMaxCacheBytes = 512u << 20;

std::filesystem::path FileFor(std::uint64_t hash, const std::filesystem::path& folder) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016" PRIx64 ".bin", hash);
    return folder / name;
}

}  // namespace

std::filesystem::path NavMeshCache::CacheFile(const NavBuildInput& input,
                                              const std::filesystem::path& folder) {
    return FileFor(NavMeshBuilder::ContentHash(input), folder);
}

NavMeshCache::Result NavMeshCache::LoadOrBuild(const NavBuildInput& input,
                                               const std::filesystem::path& folder) {
    Result result;
    const std::uint64_t hash = NavMeshBuilder::ContentHash(input);
    result.file = FileFor(hash, folder);

    if (std::optional<std::string> bytes = ReadFileCapped(result.file, kMaxCacheBytes)) {
        std::unique_ptr<NavMesh> mesh =
            NavMesh::Load(std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()));
        if (mesh && mesh->inputHash() == hash) {
            result.mesh = std::move(mesh);
            result.loadedFromCache = true;
            return result;
        }
        Debug::LogWarning("nav: cache file " + result.file.string() +
                          (mesh ? " was made from other input" : " is damaged") + "; rebuilding");
    }

    result.mesh = NavMeshBuilder::Build(input);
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
