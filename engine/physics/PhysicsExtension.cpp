/*
 * Hides the private world implementation behind an opaque handle and copies its records into small
 * plain views for engine modules that link Bullet. A caller takes the handle from CurrentWorld,
 * and the functions here cast it back before forwarding. The views are snapshots: they hold what
 * the records said at the call and have to be fetched again after a change.
 */
#include "engine/physics/PhysicsExtension.h"

#include "engine/physics/detail/RayBox.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_ext {
namespace {

// The opaque World is the world's implementation under another name.
detail::WorldImpl& Impl(World& w) { return reinterpret_cast<detail::WorldImpl&>(w); }
const detail::WorldImpl& Impl(const World& w) { return reinterpret_cast<const detail::WorldImpl&>(w); }

}  // namespace

World* CurrentWorld() { return reinterpret_cast<World*>(detail::WorldImpl::Current()); }
void AddStepHook(World& world, StepHook* hook) { Impl(world).AddListener(hook); }
void RemoveStepHook(World& world, StepHook* hook) { Impl(world).RemoveListener(hook); }
btDiscreteDynamicsWorld& Native(World& world) { return Impl(world).world(); }
bool LayersCollide(const World& world, int a, int b) { return Impl(world).LayersCollide(a, b); }

BodyView ViewOf(const Rigidbody* rb) {
    BodyView v;
    const detail::BodyRecord* b = rb ? detail::WorldImpl::RecordOf(rb) : nullptr;
    if (!b) return v;
    // A record may exist while its body is out of the simulation; id, layer and centre of mass are
    // still filled in then, and just the pointer stays null.
    v.body = b->inWorld ? b->body.get() : nullptr;
    v.id = b->id;
    v.kinematic = b->kinematic;
    v.layer = b->layer;
    v.centerOfMass = b->com;
    return v;
}

SurfaceView ViewOf(const btCollisionObject* object) {
    SurfaceView v;
    const detail::ObjectTag* tag = object ? detail::WorldImpl::TagOf(object) : nullptr;
    if (!tag) return v;
    v.known = true;
    v.bodyId = tag->body ? tag->body->id : 0;
    // A tag without a collider must carry a body, because the layer then comes from it.
    v.layer = tag->collider ? tag->collider->layer : tag->body->layer;
    v.solid = object->hasContactResponse() && (tag->collider || !tag->body->hollow);
    return v;
}

bool RayShortcut(const btCollisionObject& object, const btVector3& from, const btVector3& to, bool& hit,
                 btScalar& fraction, btVector3& normal) {
    int triangle = -1;
    return detail::RayShortcut(object, detail::WorldImpl::TagOf(&object), from, to, hit, fraction, normal,
                               triangle);
}

}  // namespace engine::physics_ext
