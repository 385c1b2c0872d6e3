/*
 * Buckets triangles by the ground cells their bounding rectangles touch, then tests a segment
 * against the buckets around it. The constructor does all the building, and Raycast only reads the
 * result. A cell number, z * nx_ + x, picks a range in start_; that range covers entries of
 * triangles_, which in turn index data_. When Raycast returns false the caller needs another test,
 * while true with found false is a definite miss.
 */
#include "engine/physics/detail/MeshGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TriangleMesh.h"

namespace engine::detail {
namespace {

// Keeps the table to roughly 2048 x 2048, about four million cells, however wide the mesh is.
constexpr int kMaxCellsPerAxis = 2048;
constexpr int kMaxCellsPerRay = 3;  // a ray crossing more cells per axis goes to Bullet

btVector3 Load(const float* f) { return btVector3(f[0], f[1], f[2]); }

}  // namespace

MeshGrid::MeshGrid(const TriangleMesh& mesh) {
    const size_t count = mesh.triangleCount();
    // Leaves nx_ at 0, which Raycast checks before it touches start_.
    if (count == 0) return;
    data_.resize(count);
    for (size_t t = 0; t < count; ++t) {
        const auto& idx = mesh.indices();
        const Vector3& a = mesh.vertices()[static_cast<size_t>(idx[t * 3])];
        const Vector3& b = mesh.vertices()[static_cast<size_t>(idx[t * 3 + 1])];
        const Vector3& c = mesh.vertices()[static_cast<size_t>(idx[t * 3 + 2])];
        data_[t] = {{a.x, a.y, a.z}, {b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z}};
    }
    const Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    // An upright, axis-aligned wall has no extent along X or Z; the minimum keeps the area and the
    // cell counts above zero.
    const float w = std::max(hi.x - lo.x, 1e-3f), d = std::max(hi.z - lo.z, 1e-3f);
    // Cells of about half a triangle's ground area: a ray meets two or three triangles.
    cell_ = std::sqrt(w * d / static_cast<float>(count) * 0.5f);
    // For a 100 x 100 mesh of 20000 triangles the formula gives sqrt(10000 / 20000 * 0.5) = 0.5,
    // so 200 x 200 cells. The 0.25 minimum stops dense meshes from getting tiny cells, and the
    // last two terms enlarge the cells of very wide ones.
    cell_ = std::max({cell_, 0.25f, w / kMaxCellsPerAxis, d / kMaxCellsPerAxis});
    minX_ = lo.x;
    minZ_ = lo.z;
    nx_ = std::max(1, static_cast<int>(std::ceil(w / cell_)));
    nz_ = std::max(1, static_cast<int>(std::ceil(d / cell_)));
    // Gives the inclusive cell range under a triangle's bounding rectangle. A slanted triangle may
    // so be listed in cells it does not cross, which costs a test but loses no hit.
    auto span = [&](size_t t, int& x0, int& x1, int& z0, int& z1) {
        const auto& idx = mesh.indices();
        float ax = 1e30f, bx = -1e30f, az = 1e30f, bz = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = mesh.vertices()[static_cast<size_t>(idx[t * 3 + k])];
            ax = std::min(ax, v.x);
            bx = std::max(bx, v.x);
            az = std::min(az, v.z);
            bz = std::max(bz, v.z);
        }
        // A vertex on the far edge lands one past the end: with width 10 and cell 0.5, floor(10 /
        // 0.5) is 20 while the last cell is 19.
        x0 = std::clamp(static_cast<int>(std::floor((ax - minX_) / cell_)), 0, nx_ - 1);
        x1 = std::clamp(static_cast<int>(std::floor((bx - minX_) / cell_)), 0, nx_ - 1);
        z0 = std::clamp(static_cast<int>(std::floor((az - minZ_) / cell_)), 0, nz_ - 1);
        z1 = std::clamp(static_cast<int>(std::floor((bz - minZ_) / cell_)), 0, nz_ - 1);
    };
    // Two passes: count per cell, then fill.
    start_.assign(static_cast<size_t>(nx_) * nz_ + 1, 0);
    for (size_t t = 0; t < count; ++t) {
        int x0, x1, z0, z1;
        span(t, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++start_[static_cast<size_t>(z) * nx_ + x + 1];
    }
    // Counts were stored one slot late, so the running sum turns them into starts: 2, 0 and 3
    // triangles become 0, 2, 2, 5. The last entry is the total.
    for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    triangles_.resize(start_.back());
    // Write positions that advance per cell; start_ itself must stay intact for Raycast.
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t t = 0; t < count; ++t) {
        int x0, x1, z0, z1;
        span(t, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                triangles_[fill[static_cast<size_t>(z) * nx_ + x]++] = static_cast<uint32_t>(t);
    }
}

bool MeshGrid::Raycast(const btVector3& a, const btVector3& b, Hit& hit, bool& found) const {
    found = false;
    if (nx_ == 0) return true;  // no triangles: nothing to hit
    const float fx0 = (std::min(a.x(), b.x()) - minX_) / cell_,
                fx1 = (std::max(a.x(), b.x()) - minX_) / cell_;
    const float fz0 = (std::min(a.z(), b.z()) - minZ_) / cell_,
                fz1 = (std::max(a.z(), b.z()) - minZ_) / cell_;
    if (fx1 < 0 || fz1 < 0 || fx0 >= nx_ || fz0 >= nz_) return true;  // beside the mesh
    const int x0 = std::max(0, static_cast<int>(std::floor(fx0))),
              x1 = std::min(nx_ - 1, static_cast<int>(fx1));
    const int z0 = std::max(0, static_cast<int>(std::floor(fz0))),
              z1 = std::min(nz_ - 1, static_cast<int>(fz1));
    // The loops visit the whole rectangle of cells around the segment, so this caps them at 3 x 3.
    // Cells 4 to 6 along an axis are answered, 4 to 7 declined.
    if (x1 - x0 >= kMaxCellsPerRay || z1 - z0 >= kMaxCellsPerRay) return false;

    const btVector3 dir = b - a;
    btScalar best = 1;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(z) * nx_ + x;
            for (uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                const uint32_t t = triangles_[k];
                const Triangle& tri = data_[t];
                // Both faces count, as for Bullet's triangle rays (Moller-Trumbore).
                const btVector3 v0 = Load(tri.v0), e1 = Load(tri.e1), e2 = Load(tri.e2);
                const btVector3 p = dir.cross(e2);
                const btScalar det = e1.dot(p);
                // Near zero the ray is parallel to the triangle or the triangle has no area, and
                // the division below would blow up.
                if (std::fabs(det) < btScalar(1e-12)) continue;
                const btScalar inv = btScalar(1) / det;
                const btVector3 s = a - v0;
                const btScalar u = s.dot(p) * inv;
                if (u < 0 || u > 1) continue;
                const btVector3 q = s.cross(e1);
                const btScalar v = dir.dot(q) * inv;
                if (v < 0 || u + v > 1) continue;
                const btScalar f = e2.dot(q) * inv;
                // Drops hits behind the start and those no nearer than the best so far. As best
                // starts at 1, a hit exactly at b does not count. A triangle listed in several
                // cells yields the same f again and is dropped here too.
                if (f < 0 || f >= best) continue;
                best = f;
                btVector3 n = e1.cross(e2);
                if (n.dot(dir) > 0) n = -n;
                hit.fraction = f;
                hit.normal = n.normalized();
                hit.triangle = static_cast<int>(t);
                found = true;
            }
        }
    return true;
}

}  // namespace engine::detail
