#pragma once
// Private state behind NavMesh: the Detour mesh and the main-thread query
// object, the settings it was built with and the scratch buffers queries reuse.
// Only engine/nav code includes this.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine::detail {

// Search nodes of the query object: enough for a path across a few
// kilometres of street grid before the search gives up with a partial path.
inline constexpr int kQueryNodes = 16384;
inline constexpr int kMaxPathPolys = 4096;
inline constexpr int kMaxCorners = 2048;
// Half extents used to snap path and agent ends onto the mesh, metres.
inline constexpr float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};
// The searches' heuristic is straight-line distance; scaling every area cost
// below 1 weighs it up (weighted A*), so a search heads for the goal instead of
// fanning out over a street grid where many routes tie. On the 1 km bench city
// this cuts the 99th-percentile query from 0.8 ms to 0.05 ms for routes about
// 4% longer on average; no route is longer than 1/kCostScale times the shortest.
inline constexpr float kCostScale = 0.5f;

struct NavMeshImpl {
    dtNavMesh* mesh = nullptr;        // owned
    dtNavMeshQuery* query = nullptr;  // owned; main thread only
    NavBuildSettings settings;
    std::uint64_t inputHash = 0;
    std::array<float, NavMesh::kMaxAreas> areaCosts{};
    std::vector<dtPolyRef> pathPolys;  // query scratch
    std::vector<float> cornerBuffer;   // query scratch, 3 floats a corner
    std::vector<unsigned char> cornerFlags;

    NavMeshImpl();
    ~NavMeshImpl();
    NavMeshImpl(const NavMeshImpl&) = delete;
    NavMeshImpl& operator=(const NavMeshImpl&) = delete;

    // Allocates an empty tiled mesh and its query object; false with `why` set on failure.
    bool Init(const dtNavMeshParams& params, std::string& why);
    // A filter passing polygons whose area is in `areaMask`, with this mesh's costs.
    dtQueryFilter MakeFilter(int areaMask) const;
    void FillFilter(dtQueryFilter& filter, int areaMask) const;
};

// Polygon flags carry one bit per area, so a filter's include mask is the area mask.
inline unsigned short AreaFlags(int area) { return static_cast<unsigned short>(1u << area); }

}  // namespace engine::detail
