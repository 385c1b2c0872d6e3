#pragma once
// Shared by the renderer's files: the sprite vertex layout and the packing of
// an RGBA8 colour into a float vertex attribute. Internal to engine/render.
#include <cstdint>
#include <cstring>

namespace engine::detail {

constexpr int kSpriteFloats = 6;  // position, uv, packed colour (as float bits)

// GL_BGRA_EXT, the byte order of most windows' framebuffers (texture format BGRA8888).
constexpr unsigned kGlBgra = 0x80E1;

inline float PackColor(uint32_t c) {
    float f;
    std::memcpy(&f, &c, sizeof f);
    return f;
}

}  // namespace engine::detail
