/*
 * Keeps a capsule's dimensions and axis, reporting each accepted change through ShapeChanged so
 * that a registered collider's world can pick it up from Describe.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
    if (!detail::IsFinite(c)) {
        Debug::LogWarning("Physics: CapsuleCollider on '" + name() + "': non-finite center ignored");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!std::isfinite(r)) {
        Debug::LogWarning("Physics: CapsuleCollider on '" + name() + "': non-finite radius ignored");
        return;
    }
    // A radius of -0.5 is stored as 0.5; zero is accepted.
    radius_ = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!std::isfinite(h)) {
        Debug::LogWarning("Physics: CapsuleCollider on '" + name() + "': non-finite height ignored");
        return;
    }
    height_ = std::fabs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogWarning("Physics: CapsuleCollider on '" + name() + "': direction " + std::to_string(axis) +
                          " is not 0, 1 or 2; using 1 (Y)");
        // Unlike the other setters, a bad value is replaced rather than refused: 5 overwrites a
        // current 0 with 1.
        axis = 1;
    }
    direction_ = axis;
    ShapeChanged();
}

// Radius and height go out as stored; height is not compared with twice the radius here.
detail::ShapeDesc CapsuleCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace engine
