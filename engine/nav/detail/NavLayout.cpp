#include "engine/nav/detail/NavLayout.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

std::optional<NavLayout> PlanLayout(const NavBuildInput& in, std::string& why) {
    const NavBuildSettings& s = in.settings;
    NavLayout l;
    // Bounds of every triangle (obstacles too: they shape the walkable space).
    if (!in.indices.empty()) {
        dtVcopy(l.bmin, &in.vertices[static_cast<size_t>(in.indices[0])].x);
        dtVcopy(l.bmax, l.bmin);
        for (int idx : in.indices) {
            dtVmin(l.bmin, &in.vertices[static_cast<size_t>(idx)].x);
            dtVmax(l.bmax, &in.vertices[static_cast<size_t>(idx)].x);
        }
    }
    // Headroom above the highest surface, so its spans are not clipped.
    l.bmax[1] += s.agentHeight;

    int tileCells = s.tileSize;
    for (;;) {
        l.tileWorld = static_cast<float>(tileCells) * s.cellSize;
        // In doubles: the extent may be anything finite, and only a bounded count fits an int.
        const double tx = std::max(1.0, std::ceil((double(l.bmax[0]) - l.bmin[0]) / l.tileWorld));
        const double tz = std::max(1.0, std::ceil((double(l.bmax[2]) - l.bmin[2]) / l.tileWorld));
        if (tx * tz <= double(1 << kMaxTileBits)) {
            l.tilesX = static_cast<int>(tx);
            l.tilesZ = static_cast<int>(tz);
            break;
        }
        if (tileCells >= kMaxTileCells) {
            why = "the input spans too large an area for the cell size";
            return std::nullopt;
        }
        tileCells *= 2;
    }
    l.tileCells = tileCells;
    const int tileBits = Log2Ceil(static_cast<unsigned>(l.tilesX * l.tilesZ));
    l.maxTiles = 1 << tileBits;
    l.maxPolys = 1 << std::min(16, kPolyRefBits - tileBits);
    return l;
}

}  // namespace engine::detail
