#pragma once
// One hit of a ray or sphere cast, filled by the Physics queries.
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 point;                   // world position of the hit, metres
    Vector3 normal;                  // unit surface normal at the hit
    float distance = 0;              // along the cast from its origin, metres
    Collider* collider = nullptr;    // valid until the collider is disabled or destroyed
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for static geometry
    int triangleIndex = -1;          // for mesh colliders, else -1
};

}  // namespace engine
