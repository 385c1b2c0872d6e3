/*
 * Validates a sphere's centre and radius, reports changes to the collider base, and describes the
 * shape to the physics world in unscaled object space.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    if (!detail::IsFinite(c)) {
        Debug::LogWarning("Physics: SphereCollider on '" + name() + "': non-finite center ignored");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!std::isfinite(r)) {
        Debug::LogWarning("Physics: SphereCollider on '" + name() + "': non-finite radius ignored");
        return;
    }
    // A negative radius counts by its size, so -0.5 becomes 0.5; zero is accepted as it is.
    radius_ = std::fabs(r);
    ShapeChanged();
}

detail::ShapeDesc SphereCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

}  // namespace engine
