#pragma once
// How a navigation mesh tiles its input: the corner of tile (0, 0), the tile
// edge and the grid size, and the Detour limits that follow from them.
// NavMeshBuilder builds to this plan, and NavMeshCache holds a cached mesh
// against it, so a file whose tiling differs from what the input would give
// is rebuilt instead of trusted.
#include <optional>
#include <string>

#include "engine/nav/NavBuildInput.h"

namespace engine::detail {

// A tile index takes at most 12 bits of a 32-bit polygon reference, which
// leaves 10 for polygons within a tile (1024); bigger worlds get bigger tiles.
inline constexpr int kMaxTileBits = 12;
inline constexpr int kPolyRefBits = 22;
// Tile edges a mesh may have, in cells.
inline constexpr int kMinTileCells = 16;
inline constexpr int kMaxTileCells = 4096;

struct NavLayout {
    float bmin[3] = {0, 0, 0};  // minimum corner of the input, and of tile (0, 0), metres
    float bmax[3] = {0, 0, 0};  // maximum corner, with headroom of one agent height above, metres
    float tileWorld = 0;        // tile edge, metres
    int tileCells = 0;          // tile edge, cells (the settings' tile size, doubled until the grid fits)
    int tilesX = 0, tilesZ = 0;
    int maxTiles = 0;  // Detour's tile slots: the grid rounded up to a power of two
    int maxPolys = 0;  // polygons a tile may hold
};

// The tiling the builder uses for this input. Nullopt, with `why` set, when
// the input spans too large an area for its cell size. The input's settings
// and geometry must already have been checked.
std::optional<NavLayout> PlanLayout(const NavBuildInput& input, std::string& why);

// Base-2 logarithm of v, rounded up.
int Log2Ceil(unsigned v);

}  // namespace engine::detail
