#pragma once
// Builds the Detour data of one tile of a navigation mesh from the triangles
// overlapping it: voxelise, filter, erode by the agent radius, partition,
// trace outlines, make polygons and their height detail. NavMeshBuilder runs
// one per worker thread; Build is const and shares nothing mutable.
#include <Recast.h>

#include <cstdint>
#include <memory>
#include <span>

#include "engine/nav/NavBuildInput.h"

namespace engine::detail {

struct DetourFree {
    void operator()(unsigned char* p) const;
};
using TileData = std::unique_ptr<unsigned char, DetourFree>;

struct BuiltTile {
    TileData data;
    int size = 0;
    int polygons = 0;
};

// The tiling of the input's bounds, metres.
struct NavTileGrid {
    float orig[3] = {0, 0, 0};  // minimum corner of tile (0, 0)
    float maxY = 0;
    float tileWorld = 0;  // tile edge
    int tilesX = 0, tilesZ = 0;
    int tileCells = 0;
    int borderCells = 0;  // cells of neighbouring tiles voxelised so edges match
};

// Recast area of a walkable input area: higher ids win where surfaces overlap,
// so the lower area index (Walkable) is drawn on top of a road it lies on.
inline unsigned char RecastArea(int area) { return static_cast<unsigned char>(RC_WALKABLE_AREA - area); }
inline int AreaFromRecast(unsigned char recastArea) { return RC_WALKABLE_AREA - recastArea; }

class NavTileBuilder {
public:
    // `recastAreas` holds a Recast area per input triangle (RC_NULL_AREA for obstacles).
    NavTileBuilder(const NavBuildInput& input, std::span<const unsigned char> recastAreas,
                   const rcConfig& base, const NavTileGrid& grid);
    // Empty data when nothing walkable is left in the tile.
    BuiltTile Build(int tileX, int tileZ, std::span<const int> triangles) const;

private:
    const NavBuildInput& input_;
    std::span<const unsigned char> recastAreas_;
    rcConfig base_;
    NavTileGrid grid_;
};

}  // namespace engine::detail
