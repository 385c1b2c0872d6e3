/*
 * Hands out ids from an atomic counter and queues released ones under one mutex until a caller
 * takes the whole batch.
 */
#include "engine/render/detail/ResourceIds.h"

#include <atomic>
#include <mutex>

namespace engine::detail {
namespace {

// Starts at 1, so 0 is not handed out as an id.
std::atomic<uint64_t> g_nextId{1};
std::mutex g_mutex;  // meshes may die on a loader thread
std::vector<uint64_t> g_meshes, g_textures;

}  // namespace

uint64_t NextResourceId() { return g_nextId.fetch_add(1); }

void ReleaseMeshId(uint64_t id) {
    std::lock_guard lock(g_mutex);
    g_meshes.push_back(id);
}

void ReleaseTextureId(uint64_t id) {
    std::lock_guard lock(g_mutex);
    g_textures.push_back(id);
}

std::vector<uint64_t> TakeReleasedMeshes() {
    std::lock_guard lock(g_mutex);
    std::vector<uint64_t> out;
    // Swapping empties the shared list under the lock, so each queued release is delivered once.
    out.swap(g_meshes);
    return out;
}

std::vector<uint64_t> TakeReleasedTextures() {
    std::lock_guard lock(g_mutex);
    std::vector<uint64_t> out;
    out.swap(g_textures);
    return out;
}

}  // namespace engine::detail
