#pragma once
// The physics world's door for engine modules that simulate inside its step on
// the same Bullet world: the vehicle's raycast wheels are a Bullet action on the
// chassis body that the world owns. It names Bullet types, so only engine
// modules that link Bullet themselves include it, never game code; the world's
// records and bookkeeping stay private to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace engine::physics_ext {

// Engine math and Bullet math share the component layout and rotation
// convention, so the mapping is one to one.
inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Runs inside the physics step, registered with AddStepHook; hooks are called
// in registration order.
class StepHook {
public:
    virtual ~StepHook() = default;
    // After the world picked up scene changes, before the simulation step.
    virtual void BeforeStep(float dt) = 0;
    // After dynamic bodies were written back, before callbacks are dispatched.
    virtual void AfterStep(float dt) = 0;
    // The body's Bullet objects are about to be destroyed (body disabled or world torn down).
    virtual void BodyRemoved(uint64_t bodyId) = 0;
    // The world is going away; drop every reference to it without calling it.
    virtual void WorldDestroyed() = 0;
};

// The running physics world, as extensions see it. Opaque: only the functions
// below take it.
class World;

// The world of the current PhysicsWorld service, or null when none runs.
World* CurrentWorld();
void AddStepHook(World& world, StepHook* hook);
void RemoveStepHook(World& world, StepHook* hook);
btDiscreteDynamicsWorld& Native(World& world);
bool LayersCollide(const World& world, int a, int b);

// A Rigidbody as the world simulates it now.
struct BodyView {
    btRigidBody* body = nullptr;  // null: not in the simulation (disabled, no world, no collider yet)
    uint64_t id = 0;              // new for every registration: a body enabled again is a new one
    bool kinematic = false;
    int layer = 0;
    Vector3 centerOfMass;  // applied centre of mass, in the object's frame
};
BodyView ViewOf(const Rigidbody* rb);

// A Bullet collision object of the world, as something might stand on it.
struct SurfaceView {
    bool known = false;   // one of the world's objects
    bool solid = false;   // takes part in contacts (not a trigger, not a body without solid colliders)
    uint64_t bodyId = 0;  // the body it is, or belongs to; 0 for static geometry
    int layer = 0;
};
SurfaceView ViewOf(const btCollisionObject* object);

// The world's exact ray tests for boxes and static meshes, which Bullet's own
// are slow or imprecise on: false when neither applies and Bullet must test the
// object; otherwise true, with `hit` and, on a hit, its fraction and normal.
bool RayShortcut(const btCollisionObject& object, const btVector3& from, const btVector3& to, bool& hit,
                 btScalar& fraction, btVector3& normal);

}  // namespace engine::physics_ext
