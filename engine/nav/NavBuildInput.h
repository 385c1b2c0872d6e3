#pragma once
// What a navigation mesh is built from: triangle soup in world metres with an
// area id per triangle, and the agent and voxel settings. The city generator
// fills one; NavMeshBuilder reads it and keeps no reference to it.
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

struct NavBuildSettings {
    float cellSize = 0.3f;                // voxel width on X and Z, metres
    float cellHeight = 0.1f;              // voxel height, metres
    float agentRadius = 0.4f;             // walls are kept this far away, metres
    float agentHeight = 1.8f;             // clearance needed above a surface, metres
    float agentMaxClimb = 0.35f;          // highest step (a kerb) an agent walks up, metres
    float agentMaxSlope = 40.0f;          // steepest walkable slope, degrees
    int tileSize = 256;                   // tile edge in cells; tiles build in parallel
    float minRegionArea = 4.0f;           // smaller isolated patches are dropped, square metres
    float mergeRegionArea = 36.0f;        // smaller regions merge into neighbours, square metres
    float maxEdgeLength = 24.0f;          // longer outline edges are split; 0 keeps them, metres
    float maxSimplificationError = 1.3f;  // outline deviation, cells
    float detailSampleDistance = 1.8f;    // height detail sampling step, metres; 0 disables
    float detailSampleMaxError = 0.1f;    // height detail tolerance, metres
    int threads = 0;  // worker threads for tile building; 0 uses the machine's cores (not hashed)
};

struct NavBuildInput {
    std::vector<Vector3> vertices;
    std::vector<int> indices;          // three per triangle
    std::vector<unsigned char> areas;  // one per triangle: an area index, or NavMesh::kNotWalkable
    NavBuildSettings settings;
};

}  // namespace engine
