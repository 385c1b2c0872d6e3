#pragma once
// The result of a path query: the corners of the straight path from the start
// to the end (both snapped onto the mesh) and how complete it is. Filled by
// NavMesh::CalculatePath and NavMeshAgent::CalculatePath; callers keep one and
// reuse it, so repeated queries do not allocate.
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

enum class NavPathStatus {
    Complete,  // reaches the requested end
    Partial,   // ends at the reachable point closest to the requested end
    Invalid,   // no path: start or end not on the mesh, or nothing was asked yet
};

class NavMeshPath {
public:
    std::vector<Vector3> corners;  // start ... end, metres; empty when Invalid
    NavPathStatus status = NavPathStatus::Invalid;

    void Clear() {
        corners.clear();
        status = NavPathStatus::Invalid;
    }
    // Length of the polyline through the corners, metres.
    float Length() const {
        float total = 0;
        for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};

// Short name used by query callers.
using NavPath = NavMeshPath;

}  // namespace engine
