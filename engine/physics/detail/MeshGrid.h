#pragma once
// A 2-D grid over a triangle mesh's ground plan (X and Z) listing the
// triangles above each cell. Short, steep rays (wheel rays, ground probes) are
// answered from the few triangles of the cells they cross, several times
// faster than Bullet's BVH walk; any other ray is left to Bullet. Built once
// per mesh on first use, in the mesh's own space.
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace engine {
class TriangleMesh;
}

namespace engine::detail {

class MeshGrid {
public:
    explicit MeshGrid(const TriangleMesh& mesh);
    size_t cellCount() const { return start_.empty() ? 0 : start_.size() - 1; }
    size_t entryCount() const { return triangles_.size(); }

    struct Hit {
        btScalar fraction = 1;  // along a -> b
        btVector3 normal;       // unit, facing the ray's start
        int triangle = -1;
    };
    // False when the segment a -> b (mesh space) is not one the grid answers;
    // otherwise true, with `found` telling whether it hit.
    bool Raycast(const btVector3& a, const btVector3& b, Hit& hit, bool& found) const;

private:
    struct Triangle {
        float v0[3], e1[3], e2[3];  // first corner and the two edges from it (Moller-Trumbore)
    };
    std::vector<Triangle> data_;  // per mesh triangle, read without going through the index list
    float cell_ = 1;
    float minX_ = 0, minZ_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<uint32_t> start_;  // per cell, into triangles_ (CSR layout)
    std::vector<uint32_t> triangles_;
};

}  // namespace engine::detail
