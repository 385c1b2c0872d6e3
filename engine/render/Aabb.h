#pragma once
// Axis-aligned box in metres (min/max corners), used for culling meshes and
// renderers. An empty box has min > max and grows with Encapsulate.
#include <limits>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Aabb {
    Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};

    bool empty() const { return min.x > max.x; }
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const Vector3& p) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    void Encapsulate(const Aabb& o) {
        if (o.empty()) return;
        Encapsulate(o.min);
        Encapsulate(o.max);
    }
    // The box around this box after an affine transform.
    Aabb Transformed(const Matrix4x4& m) const {
        if (empty()) return {};
        Vector3 c = m.MultiplyPoint3x4(center());
        Vector3 e = extents();
        Vector3 r{std::fabs(m.at(0, 0)) * e.x + std::fabs(m.at(0, 1)) * e.y + std::fabs(m.at(0, 2)) * e.z,
                  std::fabs(m.at(1, 0)) * e.x + std::fabs(m.at(1, 1)) * e.y + std::fabs(m.at(1, 2)) * e.z,
                  std::fabs(m.at(2, 0)) * e.x + std::fabs(m.at(2, 1)) * e.y + std::fabs(m.at(2, 2)) * e.z};
        Aabb out;
        out.min = c - r;
        out.max = c + r;
        return out;
    }
};

}  // namespace engine
