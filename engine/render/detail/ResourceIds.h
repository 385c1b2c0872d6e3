#pragma once
// Identities of meshes and textures, and the list of ones destroyed since the
// GPU cache last looked, so their buffers are freed on the render thread
// (the main thread) at the start of the next frame.
#include <cstdint>
#include <vector>

namespace engine::detail {

uint64_t NextResourceId();
void ReleaseMeshId(uint64_t id);
void ReleaseTextureId(uint64_t id);
std::vector<uint64_t> TakeReleasedMeshes();
std::vector<uint64_t> TakeReleasedTextures();

}  // namespace engine::detail
