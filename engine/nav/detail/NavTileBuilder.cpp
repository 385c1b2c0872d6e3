/*
 * Turns the triangles listed for one tile into a Detour data block by running Recast's stages in a
 * fixed order, each reading what the one before it left. Build copies the shared config, sets the
 * tile's own bounds and rasterises into them; every later step narrows or reshapes that result. A
 * stage that fails or leaves nothing returns the still-empty BuiltTile, so null data can mean an
 * empty tile or an error, and only the log may tell them apart. RecastPtr frees the intermediate
 * objects on each of those early returns.
 */
#include "engine/nav/detail/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace engine::detail {

// dtCreateNavMeshData takes its block from Detour's allocator, so it must go back through dtFree,
// not delete.
void DetourFree::operator()(unsigned char* p) const { dtFree(p); }

namespace {

// Forwards Recast's warnings and errors to the debug log, naming the tile.
class TileLogContext : public rcContext {
public:
    TileLogContext(int x, int z) : rcContext(true), x_(x), z_(z) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress chatter is dropped; warnings and errors both come out as warnings.
        if (category == RC_LOG_PROGRESS) return;
        Debug::LogWarning("nav: tile (" + std::to_string(x_) + ", " + std::to_string(z_) +
                          "): " + std::string(msg, static_cast<size_t>(len)));
    }

private:
    int x_, z_;
};

// Overload resolution on the pointer type picks the matching Recast free function, so one deleter
// serves all five.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

}  // namespace

// The input is held by reference and the areas as a view, so both must outlive the builder; config
// and grid are copied.
NavTileBuilder::NavTileBuilder(const NavBuildInput& input, std::span<const unsigned char> recastAreas,
                               const rcConfig& base, const NavTileGrid& grid)
    : input_(input), recastAreas_(recastAreas), base_(base), grid_(grid) {}

BuiltTile NavTileBuilder::Build(int tileX, int tileZ, std::span<const int> triangles) const {
    BuiltTile out;
    TileLogContext ctx(tileX, tileZ);
    rcConfig cfg = base_;
    // The border widens the box on all four sides: with 5 border cells of 0.2 m, a 32 m tile at
    // index 2 from origin 0 spans 63 to 97. Width and height are used as they stand in the base
    // config, so they must already count the border cells.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = grid_.orig[0] + static_cast<float>(tileX) * grid_.tileWorld - border;
    cfg.bmin[1] = grid_.orig[1];
    cfg.bmin[2] = grid_.orig[2] + static_cast<float>(tileZ) * grid_.tileWorld - border;
    cfg.bmax[0] = grid_.orig[0] + static_cast<float>(tileX + 1) * grid_.tileWorld + border;
    cfg.bmax[1] = grid_.maxY;
    cfg.bmax[2] = grid_.orig[2] + static_cast<float>(tileZ + 1) * grid_.tileWorld + border;

    // The tile's triangles as a compact index list, so Recast clips only these.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(triangles.size() * 3);
    areas.reserve(triangles.size());
    for (int t : triangles) {
        // Indices still refer to the full vertex array, so no vertices are copied; areas stays
        // parallel to the triangles.
        for (int k = 0; k < 3; ++k) tris.push_back(input_.indices[static_cast<size_t>(t) * 3 + k]);
        areas.push_back(recastAreas_[static_cast<size_t>(t)]);
    }
    // Relies on Vector3 being three tightly packed floats.
    const auto* verts = reinterpret_cast<const float*>(input_.vertices.data());
    const int nverts = static_cast<int>(input_.vertices.size());

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return out;
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), static_cast<int>(areas.size()),
                              *solid, cfg.walkableClimb))
        return out;
    // This filter can make spans walkable again, so it has to run before the ledge filter or it
    // would undo that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return out;
    // The compact field holds its own copy of the spans, so the voxels can go early to lower peak
    // memory.
    solid.reset();
    if (chf->spanCount == 0) return out;
    // Eroding before regions are formed keeps polygons an agent radius away from walls, so paths
    // can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
    // Watershed partitioning: the fewest and best-shaped polygons, which keeps path searches short.
    if (!rcBuildDistanceField(&ctx, *chf)) return out;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return out;
    if (contours->nconts == 0) return out;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return out;
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return out;
    // The detail mesh was the last reader of the compact field.
    chf.reset();
    contours.reset();
    if (pmesh->npolys == 0) return out;
    // Detour's vertex indices are 16 bits wide with 0xffff reserved, so the count must stay below
    // it.
    if (pmesh->nverts >= 0xffff) {
        ctx.log(RC_LOG_ERROR, "too many vertices (%d); use smaller tiles", pmesh->nverts);
        return out;
    }
    // Undoes RecastArea and sets the one flag bit that query filters test: area 3 was stored as
    // 60, comes back as 3 and gets flag 8.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const int area = AreaFromRecast(pmesh->areas[i]);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Agent sizes return from whole cells to metres, so they carry the rounding: 10 cells of 0.2 m
    // give 2 m.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tileX;
    params.tileY = tileZ;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, unlike cfg.bmin and cfg.bmax, which
    // would shift the tile.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        ctx.log(RC_LOG_ERROR, "could not make tile data from %d polygons", pmesh->npolys);
        return out;
    }
    // Ownership passes to the result here, and its deleter frees the block.
    out.data.reset(data);
    out.size = size;
    out.polygons = pmesh->npolys;
    return out;
}

}  // namespace engine::detail
