#pragma once
// A collider's geometry in its own object's space, before scale: what the
// world turns into a Bullet shape. Plain data so public headers stay free of
// Bullet types.
#include <memory>

#include "engine/core/Vector3.h"

namespace engine {
class TriangleMesh;
}

namespace engine::detail {

struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;         // offset in the collider's object space, metres
    Vector3 size{1, 1, 1};  // box: full edge lengths
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule: end to end, caps included
    int direction = 1;      // capsule axis: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const TriangleMesh> mesh;
    bool convex = false;  // mesh: use the convex hull (allowed on moving bodies)
};

}  // namespace engine::detail
