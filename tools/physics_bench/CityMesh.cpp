/*
 * Builds the ground of the physics benchmark as one triangle mesh. OnRoad decides from a point
 * alone whether it is road; BuildCityMesh asks it for the centre of each square cell, lays the
 * cell flat at road or kerb height, and adds an upright face where two neighbours differ.
 */
#include "tools/physics_bench/CityMesh.h"

#include <cmath>
#include <vector>

using engine::Vector3;

bool OnRoad(const CityMeshSpec& s, float x, float z) {
    auto road = [&](float v) {
        // Measured from the square's edge, where the first road is centred. fmod keeps the sign,
        // so points before the edge need the correction: with the defaults x = -505 gives -5, then
        // 95, which is above 92.5 and so road.
        float m = std::fmod(v + 0.5f * s.size, s.block);
        if (m < 0) m += s.block;
        return m < 0.5f * s.road || m > s.block - 0.5f * s.road;
    };
    return road(x) || road(z);
}

// The defaults make 200 x 200 cells, so 80000 triangles before the kerbs. Rectangles share no
// vertices.
std::shared_ptr<const engine::TriangleMesh> BuildCityMesh(const CityMeshSpec& s) {
    const int n = static_cast<int>(s.size / s.cell);
    const float origin = -0.5f * s.size;
    auto height = [&](int i, int j) {  // of cell (i, j), by its centre
        float x = origin + (static_cast<float>(i) + 0.5f) * s.cell;
        float z = origin + (static_cast<float>(j) + 0.5f) * s.cell;
        return OnRoad(s, x, z) ? 0.0f : s.kerb;
    };
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    // Clockwise seen from the side the face points to (left-handed, Y up).
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x0 = origin + static_cast<float>(i) * s.cell, x1 = x0 + s.cell;
            const float z0 = origin + static_cast<float>(j) * s.cell, z1 = z0 + s.cell;
            const float h = height(i, j);
            quad({x0, h, z0}, {x0, h, z1}, {x1, h, z1}, {x1, h, z0});
            // Kerb faces toward lower neighbours in +X and +Z (and the other way round).
            if (i + 1 < n && height(i + 1, j) != h) {
                float lo = std::fmin(h, height(i + 1, j)), hi = std::fmax(h, height(i + 1, j));
                quad({x1, lo, z0}, {x1, hi, z0}, {x1, hi, z1}, {x1, lo, z1});
            }
            if (j + 1 < n && height(i, j + 1) != h) {
                float lo = std::fmin(h, height(i, j + 1)), hi = std::fmax(h, height(i, j + 1));
                quad({x0, lo, z1}, {x0, hi, z1}, {x1, hi, z1}, {x1, lo, z1});
            }
        }
    return engine::TriangleMesh::Create(std::move(vertices), std::move(indices), "bench city");
}
