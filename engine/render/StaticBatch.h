#pragma once
// Merges the static geometry under a root (buildings, pavements, props that
// never move) into a few large meshes: one per region of the ground grid and
// per material look, so the city draws in tens of calls and each region is
// culled as a whole. Called by content after it has built a city or a course.
// The source renderers are disabled (their objects and colliders stay); the
// merged renderers are new children of the root named "StaticBatch".
#include "engine/core/GameObject.h"

namespace engine {

struct StaticBatchResult {
    int sourceRenderers = 0;  // renderers merged (and disabled)
    int batches = 0;          // merged renderers created
    size_t vertices = 0;
};

class StaticBatch {
public:
    // regionSize: edge of a square region in metres. Renderers whose mesh has
    // more than `maxVerticesPerSource` vertices are left alone (already large).
    static StaticBatchResult Combine(GameObject* root, float regionSize = 120.0f,
                                     size_t maxVerticesPerSource = 20000);
};

}  // namespace engine
