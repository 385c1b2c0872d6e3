/*
 * Keeps a box's centre and edge lengths, turning away non-finite vectors so the old value stays,
 * and reports each accepted change through ShapeChanged, after which Describe supplies the new
 * geometry.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    if (!detail::IsFinite(c)) {
        Debug::LogWarning("Physics: BoxCollider on '" + name() + "': non-finite center " + c.ToString() +
                          " ignored");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    if (!detail::IsFinite(s)) {
        Debug::LogWarning("Physics: BoxCollider on '" + name() + "': non-finite size " + s.ToString() +
                          " ignored");
        return;
    }
    // Taken per axis: (-2, 1, 3) is stored as (2, 1, 3), and a zero edge stays zero.
    size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    ShapeChanged();
}

detail::ShapeDesc BoxCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

}  // namespace engine
