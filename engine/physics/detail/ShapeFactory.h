#pragma once
// Turns a collider description and its object's scale into a Bullet shape.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "engine/physics/detail/ShapeDesc.h"

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> owned;  // null when the shape is shared (a mesh's BVH)
    btCollisionShape* shape = nullptr;        // null when nothing can be built (empty mesh)
    Vector3 offset;                           // the description's centre, scaled
    float volume = 0;                         // m^3, for the centre of mass
    bool concave = false;                     // a triangle mesh: static geometry only
    std::string problem;                      // why nothing was built, for the log
};

BuiltShape BuildShape(const ShapeDesc& desc, const Vector3& lossyScale);

}  // namespace engine::detail
