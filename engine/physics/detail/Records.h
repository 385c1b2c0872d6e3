#pragma once
// The world's bookkeeping for each registered collider and body, and the small
// typed back-reference every Bullet object carries to its owner.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/detail/ShapeDesc.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

struct BodyRecord;
struct ColliderRecord;

// userPointer of every Bullet collision object the world creates.
struct ObjectTag {
    BodyRecord* body = nullptr;          // the body this object is, or follows; null: static
    ColliderRecord* collider = nullptr;  // a standalone collider's object; null: a body's compound
};

struct ColliderRecord {
    Collider* component = nullptr;
    uint64_t id = 0;              // unique per registration: a re-enabled collider is a new one
    size_t index = 0;             // position in WorldImpl::colliders_
    BodyRecord* owner = nullptr;  // the body it belongs to, or null when static
    bool trigger = false;
    bool placed = false;       // in a body's lists, or standing alone
    bool needsResolve = true;  // owner must be looked up again
    bool shapeDirty = true;    // shape must be rebuilt from the description
    bool concave = false;      // a triangle mesh: static geometry or a trigger only
    bool warned = false;       // the "cannot use this shape here" line was logged
    float volume = 0;          // m^3, weights the owner's centre of mass
    int layer = 0;

    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> ownedShape;  // primitives and scaled mesh views
    btCollisionShape* shape = nullptr;             // what Bullet uses (owned or the mesh's shared BVH)
    Vector3 scale{1, 1, 1};                        // lossy scale the shape was built for
    Vector3 shapeOffset;                           // desc.center scaled, in the object's frame

    // A static solid, or any trigger (triggers follow their body as kinematic objects).
    std::unique_ptr<btRigidBody> object;
    ObjectTag tag;
    int childIndex = -1;  // index in the owner's compound
    Vector3 localPos;     // pose relative to the owner's object frame
    Quaternion localRot;

    std::vector<const Transform*> chain;  // ancestors when last resolved (reparent check)
};

struct BodyRecord {
    Rigidbody* component = nullptr;
    uint64_t id = 0;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    ObjectTag tag;
    std::vector<ColliderRecord*> solids;    // solid colliders that belong to the body
    std::vector<ColliderRecord*> children;  // the compound's children, by child index
    std::vector<ColliderRecord*> triggers;  // follow the body
    bool dirty = true;                      // compound, mass or flags need a rebuild
    bool inWorld = false;
    bool hollow = true;  // no solid collider: takes part in nothing but triggers
    bool kinematic = false;
    bool movedKinematic = false;  // MovePosition moved it this step: write it back
    int layer = 0;
    Vector3 com;  // applied centre of mass, object frame

    unsigned long long stamp = ~0ull;  // transform stamp after the last write-back or sync
    Vector3 writtenPos;                // object pose physics last wrote (or took)
    Quaternion writtenRot;

    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCom{0, 0, 0};  // before the step
};

}  // namespace engine::detail
