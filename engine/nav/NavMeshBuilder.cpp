/*
 * Turns triangle soup into a finished NavMesh, or logs the reason and returns null. The input is
 * validated first, because the later steps index its arrays without checking. Triangles are then
 * classed as walkable or not, a tile layout is planned, and triangles are sorted into the tiles
 * they touch. Worker threads build the tiles that have something walkable, and the calling thread
 * alone adds the results to the Detour mesh. The content hash is a separate entry point that needs
 * no build, so a caller can compare an input with a mesh made earlier.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/nav/detail/NavHash.h"
#include "engine/nav/detail/NavLayout.h"
#include "engine/nav/detail/NavMeshImpl.h"
#include "engine/nav/detail/NavTileBuilder.h"

namespace engine {

namespace {

// Bump whenever the build pipeline changes, so old cache files stop matching.
constexpr std::uint32_t kBuilderVersion = 1;

// ContentHash also reads the vertices as raw bytes, so padding inside Vector3 would put undefined
// bytes in the hash.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

// Returning false lets a check log and fail in one statement.
bool Fail(const std::string& why) {
    Debug::LogError("nav: cannot build the navigation mesh: " + why);
    return false;
}

// Cell size and height are divisors later on, so they must be above zero, while radius, climb and
// the region settings may be 0. Infinity and NaN fail both helper tests.
bool CheckSettings(const NavBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return Fail("cell size and height must be above 0");
    if (!nonNegative(s.agentRadius) || !positive(s.agentHeight) || !nonNegative(s.agentMaxClimb))
        return Fail("agent radius, height and climb must be finite and not negative");
    // The negated form makes NaN fail as well. At 90 degrees the slope test would let vertical
    // walls pass.
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        return Fail("maximum slope must be in [0, 90) degrees");
    if (s.tileSize < detail::kMinTileCells || s.tileSize > detail::kMaxTileCells)
        return Fail("tile size must be 16 to 4096 cells");
    if (!nonNegative(s.minRegionArea) || !nonNegative(s.mergeRegionArea) || !nonNegative(s.maxEdgeLength) ||
        !nonNegative(s.maxSimplificationError) || !nonNegative(s.detailSampleDistance) ||
        !nonNegative(s.detailSampleMaxError))
        return Fail("region, edge and detail settings must be finite and not negative");
    return true;
}

// Must pass before anything looks up a vertex through an index. Empty arrays are accepted here.
bool CheckGeometry(const NavBuildInput& in) {
    if (in.indices.size() % 3 != 0) return Fail("index count is not a multiple of 3");
    const size_t triangles = in.indices.size() / 3;
    if (in.areas.size() != triangles)
        return Fail(std::to_string(in.areas.size()) + " areas for " + std::to_string(triangles) +
                    " triangles");
    // Counts and triangle numbers are cast to int further on, so they have to fit.
    if (in.vertices.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        triangles > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Fail("too many vertices or triangles");
    for (size_t i = 0; i < in.vertices.size(); ++i) {
        const Vector3& v = in.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Fail("vertex " + std::to_string(i) + " is not finite");
    }
    const int nverts = static_cast<int>(in.vertices.size());
    for (size_t i = 0; i < in.indices.size(); ++i)
        if (in.indices[i] < 0 || in.indices[i] >= nverts)
            return Fail("index " + std::to_string(i) + " (" + std::to_string(in.indices[i]) +
                        ") out of range");
    // Valid ids are 0 to 15 and 255; an id from 16 to 254 stops the build.
    for (size_t t = 0; t < triangles; ++t)
        if (in.areas[t] >= NavMesh::kMaxAreas && in.areas[t] != NavMesh::kNotWalkable)
            return Fail("triangle " + std::to_string(t) + " has unknown area " + std::to_string(in.areas[t]));
    return true;
}

// Walkable when the surface is flat enough whichever way the triangle winds:
// generated geometry is not consistent about winding, and area ids already say
// what may be walked on.
std::vector<unsigned char> RecastAreas(const NavBuildInput& in, size_t& walkableCount) {
    // The slope limit becomes a lower bound on the upward part of the unit normal: 40 degrees
    // gives about 0.766. Comparing cosines avoids an arc cosine per triangle.
    const float minUp = std::cos(in.settings.agentMaxSlope * Mathf::Deg2Rad);
    std::vector<unsigned char> out(in.areas.size(), RC_NULL_AREA);
    walkableCount = 0;
    for (size_t t = 0; t < in.areas.size(); ++t) {
        if (in.areas[t] == NavMesh::kNotWalkable) continue;
        const Vector3& a = in.vertices[static_cast<size_t>(in.indices[t * 3])];
        const Vector3& b = in.vertices[static_cast<size_t>(in.indices[t * 3 + 1])];
        const Vector3& c = in.vertices[static_cast<size_t>(in.indices[t * 3 + 2])];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float len = n.magnitude();
        // A triangle with almost no area has no usable normal, and testing its length first avoids
        // dividing by zero. Skipped triangles keep RC_NULL_AREA but stay in the tile lists, so the
        // tile builder still receives them.
        if (len <= 1e-12f || std::fabs(n.y) / len < minUp) continue;
        out[t] = detail::RecastArea(in.areas[t]);
        ++walkableCount;
    }
    return out;
}

// Converts metres to voxel counts, rounding against the agent: clearance and radius go up, climb
// goes down. With the default settings the height 1.8 m becomes 18 voxels, the climb 0.35 m
// becomes 3 and the radius 0.4 m becomes 2 cells.
rcConfig BaseConfig(const NavBuildSettings& s, int tileCells) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas are divided by the area of one cell: 4 square metres at a cell size of 0.3 m is 44
    // cells after truncation.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = tileCells;
    // The margin lets a tile see geometry just outside its edge, so that eroding by the agent
    // radius gives matching results on both sides of a seam. A radius of 2 cells gives a border of
    // 5, and a 256-cell tile is voxelised as 266 by 266.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Below about a cell the sampling adds nothing but vertices.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    return cfg;
}

}  // namespace

// Covers the input that shapes the mesh, plus the builder and Detour format versions. The thread
// count is left out because it doesn't affect the result. A new setting that changes the mesh must
// be added here, or inputs that differ only in it would hash alike.
std::uint64_t NavMeshBuilder::ContentHash(const NavBuildInput& in) {
    const NavBuildSettings& s = in.settings;
    detail::NavHash h;
    h.AddValue(kBuilderVersion);
    h.AddValue(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.AddValue(v);
    // This is the requested tile size. Build may enlarge it, but hashes the same untouched input,
    // so both sides agree.
    h.AddValue(static_cast<std::int32_t>(s.tileSize));
    // Counts first, so moving data between the arrays changes the hash.
    h.AddValue(static_cast<std::uint64_t>(in.vertices.size()));
    h.AddValue(static_cast<std::uint64_t>(in.indices.size()));
    h.AddValue(static_cast<std::uint64_t>(in.areas.size()));
    h.Add(in.vertices.data(), in.vertices.size() * sizeof(Vector3));
    h.Add(in.indices.data(), in.indices.size() * sizeof(int));
    h.Add(in.areas.data(), in.areas.size());
    return h.Finish();
}

// Only reads `in`, which must stay unchanged until the call returns because the worker threads use
// data taken from it.
std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavBuildInput& in) {
    const auto start = std::chrono::steady_clock::now();
    if (!CheckSettings(in.settings) || !CheckGeometry(in)) return nullptr;
    const NavBuildSettings& s = in.settings;

    size_t walkable = 0;
    // Runs after the checks above, since it follows indices without testing them.
    const std::vector<unsigned char> recastAreas = RecastAreas(in, walkable);
    const size_t triangles = in.areas.size();

    std::string why;
    const std::optional<detail::NavLayout> layout = detail::PlanLayout(in, why);
    if (!layout) {
        Fail(why);
        return nullptr;
    }
    const float* bmin = layout->bmin;
    const float* bmax = layout->bmax;
    if ((bmax[1] - bmin[1]) / s.cellHeight > RC_SPAN_MAX_HEIGHT)
        Debug::LogWarning("nav: input is " + std::to_string(bmax[1] - bmin[1]) +
                          " m tall; heights above the voxel range are clipped");
    // The layout may use larger tiles than requested. From here on the planned size counts, not
    // s.tileSize.
    const int tileCells = layout->tileCells;
    if (tileCells != s.tileSize)
        Debug::Log("nav: tiles enlarged to " + std::to_string(tileCells) + " cells to cover the input");
    detail::NavTileGrid grid;
    grid.tileWorld = layout->tileWorld;
    grid.tilesX = layout->tilesX;
    grid.tilesZ = layout->tilesZ;
    dtVcopy(grid.orig, bmin);
    grid.maxY = bmax[1];
    grid.tileCells = tileCells;
    const rcConfig base = BaseConfig(s, tileCells);
    grid.borderCells = base.borderSize;

    // Triangles of each tile, counting the border cells the tile also voxelises.
    const int tileCount = grid.tilesX * grid.tilesZ;
    // With nothing walkable both lists stay empty, no jobs arise, and the result is a valid mesh
    // without tiles.
    std::vector<std::vector<int>> tileTris(static_cast<size_t>(walkable > 0 ? tileCount : 0));
    std::vector<char> tileWalkable(tileTris.size(), 0);
    if (walkable > 0) {
        // A triangle is widened by the border before it is assigned, so it also reaches neighbours
        // that voxelise it in their margin. For example, with a border of 1.5 m and tiles 76.8 m
        // wide, a triangle from 75.5 to 76 m lies in tile 0, but 76 + 1.5 = 77.5 puts it in tile 1
        // too.
        const float pad = static_cast<float>(base.borderSize) * s.cellSize;
        for (size_t t = 0; t < triangles; ++t) {
            float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
            for (int k = 0; k < 3; ++k) {
                const Vector3& v = in.vertices[static_cast<size_t>(in.indices[t * 3 + k])];
                lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
                lo[1] = std::min(lo[1], v.z), hi[1] = std::max(hi[1], v.z);
            }
            // The range is clamped to the grid because the widened box can reach past the
            // outermost tiles.
            const int x0 =
                std::max(0, static_cast<int>(std::floor((lo[0] - pad - bmin[0]) / grid.tileWorld)));
            const int x1 = std::min(grid.tilesX - 1,
                                    static_cast<int>(std::floor((hi[0] + pad - bmin[0]) / grid.tileWorld)));
            const int z0 =
                std::max(0, static_cast<int>(std::floor((lo[1] - pad - bmin[2]) / grid.tileWorld)));
            const int z1 = std::min(grid.tilesZ - 1,
                                    static_cast<int>(std::floor((hi[1] + pad - bmin[2]) / grid.tileWorld)));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    // Tiles are numbered row by row along X; the workers undo this with % and / by
                    // tilesX.
                    const size_t tile = static_cast<size_t>(z * grid.tilesX + x);
                    tileTris[tile].push_back(static_cast<int>(t));
                    // Blocking triangles are listed as well, but only a walkable one makes the
                    // tile worth building.
                    if (recastAreas[t] != RC_NULL_AREA) tileWalkable[tile] = 1;
                }
        }
    }
    std::vector<int> jobs;
    for (size_t i = 0; i < tileTris.size(); ++i)
        if (tileWalkable[i]) jobs.push_back(static_cast<int>(i));

    // Build tiles in parallel; the results join in tile order, so the mesh
    // (and its bytes) do not depend on the thread count.
    const detail::NavTileBuilder tileBuilder(in, recastAreas, base, grid);
    // Sized before the threads start and never resized while they run, so each job can write its
    // own slot without a lock.
    std::vector<detail::BuiltTile> built(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each job number to exactly one thread. Taking jobs one at a time keeps
        // threads busy when some tiles are much slower than others.
        for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
            const int tile = jobs[j];
            built[j] = tileBuilder.Build(tile % grid.tilesX, tile / grid.tilesX,
                                         tileTris[static_cast<size_t>(tile)]);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    unsigned threads =
        s.threads > 0 ? static_cast<unsigned>(s.threads) : std::max(1u, std::thread::hardware_concurrency());
    // More threads than jobs would have nothing to do. The inner maximum keeps the count at 1 when
    // there are no jobs.
    threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(1, jobs.size())));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    // Every worker must be finished before `built` is read below.
    for (auto& t : pool) t.join();

    dtNavMeshParams params{};
    dtVcopy(params.orig, bmin);
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    params.maxTiles = layout->maxTiles;
    params.maxPolys = layout->maxPolys;

    auto impl = std::make_unique<detail::NavMeshImpl>();
    impl->settings = s;
    // Records the tile size really used, while the hash on the next line is taken from the input
    // as it was given.
    impl->settings.tileSize = tileCells;
    impl->inputHash = ContentHash(in);
    if (!impl->Init(params, why)) {
        Fail(why);
        return nullptr;
    }
    int polygons = 0, tiles = 0;
    for (size_t j = 0; j < built.size(); ++j) {
        detail::BuiltTile& t = built[j];
        // No data means the tile produced nothing to add, which is not an error.
        if (!t.data) continue;
        // The mesh was initialised for at most maxPolys polygons per tile. An oversized tile is
        // dropped with a warning, leaving a hole there while the rest of the mesh stays usable.
        if (t.polygons > params.maxPolys) {
            Debug::LogWarning("nav: tile " + std::to_string(jobs[j]) + " has " + std::to_string(t.polygons) +
                              " polygons, more than a tile holds; left out");
            continue;
        }
        // DT_TILE_FREE_DATA passes the buffer to the mesh only when the call succeeds. After a
        // failure the tile still owns its data and frees it, so release must come after this
        // check.
        if (dtStatusFailed(impl->mesh->addTile(t.data.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            Debug::LogWarning("nav: tile " + std::to_string(jobs[j]) + " could not be added");
            continue;
        }
        t.data.release();  // the mesh frees it now
        polygons += t.polygons;
        ++tiles;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[160];
    // The tile and polygon totals count only what was added, and the thread count includes the
    // calling thread.
    std::snprintf(line, sizeof line,
                  "nav: built %d tiles, %d polygons from %zu triangles in %.0f ms on %u threads", tiles,
                  polygons, triangles, ms, threads);
    Debug::Log(line);
    return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace engine
