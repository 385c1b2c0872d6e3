#pragma once
// Conversions between engine math and Bullet math for the physics module's own
// files: the extension header's, plus finiteness checks for values handed to Bullet.
#include <cmath>

#include "engine/physics/PhysicsExtension.h"

namespace engine::detail {

using physics_ext::FromBt;
using physics_ext::ToBt;

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine::detail
