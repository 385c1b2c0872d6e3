#pragma once
// A 100 m crossroads for navigation tests. Two 10 m roads (y 0) cross at the
// origin; 4 m pavements (y 0.15, a kerb the agents step up) run along both
// sides; a crossing lies over the east road at x 20..24; the north-west
// quarter is a plaza around a 12 m building that is not walkable.
//
//        z
//   plaza|  | NE
//  [bldg]|  |
//  ------+  +------ z 9 .. 5 pavement
//  road         road   (crossing at x 20..24)
//  ------+  +------
//     SW |  | SE
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMesh.h"

namespace navtest {

inline constexpr float kRoadHalf = 5.0f;     // roads span |x| or |z| <= 5
inline constexpr float kPavementOut = 9.0f;  // pavements reach |x| or |z| = 9
inline constexpr float kKerb = 0.15f;
inline constexpr float kBuildingMin[2] = {-40.0f, 15.0f};  // x, z
inline constexpr float kBuildingMax[2] = {-15.0f, 40.0f};
inline constexpr float kCrossingX[2] = {20.0f, 24.0f};

inline void AddQuad(engine::NavBuildInput& in, float x0, float z0, float x1, float z1, float y,
                    unsigned char area, bool flip = false) {
    const int b = static_cast<int>(in.vertices.size());
    in.vertices.push_back({x0, y, z0});
    in.vertices.push_back({x0, y, z1});
    in.vertices.push_back({x1, y, z1});
    in.vertices.push_back({x1, y, z0});
    if (flip)
        in.indices.insert(in.indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    else
        in.indices.insert(in.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    in.areas.insert(in.areas.end(), {area, area});
}

// Roof and four walls; no floor, as the city leaves none under buildings.
inline void AddBox(engine::NavBuildInput& in, float x0, float z0, float x1, float z1, float y0, float y1) {
    const unsigned char blocked = engine::NavMesh::kNotWalkable;
    AddQuad(in, x0, z0, x1, z1, y1, blocked);
    auto wall = [&](float ax, float az, float bx, float bz) {
        const int b = static_cast<int>(in.vertices.size());
        in.vertices.push_back({ax, y0, az});
        in.vertices.push_back({ax, y1, az});
        in.vertices.push_back({bx, y1, bz});
        in.vertices.push_back({bx, y0, bz});
        in.indices.insert(in.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        in.areas.insert(in.areas.end(), {blocked, blocked});
    };
    wall(x0, z0, x1, z0);
    wall(x1, z0, x1, z1);
    wall(x1, z1, x0, z1);
    wall(x0, z1, x0, z0);
}

inline engine::NavBuildInput MakeCity(engine::NavBuildSettings settings = {}) {
    using engine::NavMesh;
    engine::NavBuildInput in;
    in.settings = settings;
    const unsigned char road = NavMesh::kRoadArea, walk = NavMesh::kWalkableArea;
    const float r = kRoadHalf, p = kPavementOut, k = kKerb;
    AddQuad(in, -50, -r, 50, r, 0, road);  // east-west road, through the junction
    AddQuad(in, -r, r, r, 50, 0, road);    // north-south road, both arms
    AddQuad(in, -r, -50, r, -r, 0, road);
    // Over the road, a little above it, like a painted crossing.
    AddQuad(in, kCrossingX[0], -r, kCrossingX[1], r, 0.01f, walk);
    for (float s : {-1.0f, 1.0f}) {
        AddQuad(in, r, s * r, 50, s * p, k, walk, s < 0);    // along the east road
        AddQuad(in, -50, s * r, -r, s * p, k, walk, s < 0);  // along the west road
        AddQuad(in, s * r, -50, s * p, -p, k, walk);         // along the south road
    }
    AddQuad(in, r, p, p, 50, k, walk);  // along the north road, east side
    // The plaza fills the north-west quarter around the building; its quads
    // wind the other way, which the builder must not care about.
    const float bx0 = kBuildingMin[0], bz0 = kBuildingMin[1], bx1 = kBuildingMax[0], bz1 = kBuildingMax[1];
    AddQuad(in, -50, p, -r, bz0, k, walk, true);
    AddQuad(in, -50, bz1, -r, 50, k, walk, true);
    AddQuad(in, -50, bz0, bx0, bz1, k, walk, true);
    AddQuad(in, bx1, bz0, -r, bz1, k, walk, true);
    AddBox(in, bx0, bz0, bx1, bz1, k, 12.0f);
    return in;
}

inline bool InBuilding(const engine::Vector3& v) {
    return v.x > kBuildingMin[0] && v.x < kBuildingMax[0] && v.z > kBuildingMin[1] && v.z < kBuildingMax[1];
}
inline bool OnRoad(const engine::Vector3& v, float slack = 0.05f) {
    return std::fabs(v.x) <= kRoadHalf + slack || std::fabs(v.z) <= kRoadHalf + slack;
}

// Points every `step` metres along the path, corners included.
inline std::vector<engine::Vector3> Walk(const std::vector<engine::Vector3>& corners, float step = 0.25f) {
    std::vector<engine::Vector3> out;
    for (size_t i = 1; i < corners.size(); ++i) {
        const float len = engine::Vector3::Distance(corners[i - 1], corners[i]);
        const int n = std::max(1, static_cast<int>(len / step));
        for (int s = 0; s < n; ++s)
            out.push_back(engine::Vector3::Lerp(corners[i - 1], corners[i], static_cast<float>(s) / n));
    }
    if (!corners.empty()) out.push_back(corners.back());
    return out;
}

}  // namespace navtest
