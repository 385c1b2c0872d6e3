#pragma once
// What OnCollisionEnter receives: the other collider, its object and body, how
// fast the two met and where they touch. Built by the physics world after a
// step; the pointers are valid for the duration of the callback only.
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;         // world position, metres
    Vector3 normal;        // unit, from the other collider toward this one
    float separation = 0;  // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the object of the other body, or of the other collider when static
    Rigidbody* rigidbody = nullptr;    // the other body; null for a static collider
    // Velocity of this side relative to the other at the first contact, taken
    // before the step's solver ran (m/s): a 6 m/s impact reads 6 although the
    // solver already stopped the bodies by the time the callback runs.
    Vector3 relativeVelocity;
    float impactSpeed = 0;  // |relativeVelocity|, m/s
    float normalSpeed = 0;  // closing speed along the contact normal, m/s
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
