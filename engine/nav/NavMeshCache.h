#pragma once
// Keeps built navigation meshes in a folder (the machine's user cache folder,
// shared by every data folder), one file per input named after the input's content hash, so a city is built
// once and loaded in milliseconds afterwards. A file that is missing, damaged or of another version is
// rebuilt and replaced in one step (temporary file, then rename). A file whose hashes match but whose
// settings or tiling differ from what the input builds is stale too. Safe to call from a worker thread.
#include <filesystem>
#include <memory>

#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshCache {
public:
    struct Result {
        std::unique_ptr<NavMesh> mesh;  // null only when the input itself is malformed
        bool loadedFromCache = false;
        std::filesystem::path file;  // <folder>/navmesh-<hash>.bin
    };

    // The per-machine cache folder: $XDG_CACHE_HOME/taxi-game (an absolute
    // $XDG_CACHE_HOME only, as the base-directory rules say), else
    // $HOME/.cache/taxi-game; empty when neither is set. Not created here.
    static std::filesystem::path UserFolder();
    // `<folder>/navmesh-<16 hex digits>.bin` for this input.
    static std::filesystem::path CacheFile(const NavBuildInput& input, const std::filesystem::path& folder);
    // Loads the cached mesh when the file is valid and was made from this
    // input; otherwise builds and writes it. Failing to write is logged and
    // still returns the built mesh.
    static Result LoadOrBuild(const NavBuildInput& input, const std::filesystem::path& folder);
    // Deletes temporary cache files a killed writer left behind (its process is
    // gone, or the file is over an hour old). Returns how many went. LoadOrBuild
    // calls it first.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace engine
