#include "engine/vehicle/detail/WheelRaycaster.h"

#include "engine/physics/detail/RayBox.h"

namespace engine::detail {
namespace {

struct GroundCallback : btCollisionWorld::ClosestRayResultCallback {
    GroundCallback(const btVector3& from, const btVector3& to, const WorldImpl& w, const BodyRecord* self)
        : ClosestRayResultCallback(from, to), world(w), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = WorldImpl::TagOf(o);
        if (!tag || !o->hasContactResponse()) return false;  // triggers carry nothing
        if (tag->body == self) return false;                 // the vehicle's own parts
        if (!tag->collider && tag->body->hollow) return false;
        int layer = tag->collider ? tag->collider->layer : tag->body->layer;
        if (!world.LayersCollide(self->layer, layer)) return false;
        if (!IsBox(o)) return true;
        // Boxes (ground slabs, kerbs, ramps) are answered exactly here; Bullet then skips them.
        btScalar fraction;
        btVector3 normal;
        if (RayBox(*o, m_rayFromWorld, m_rayToWorld, fraction, normal) && fraction < m_closestHitFraction) {
            auto* self = const_cast<GroundCallback*>(this);  // needsCollision is const in Bullet's interface
            self->m_closestHitFraction = fraction;
            self->m_collisionObject = o;
            self->m_hitNormalWorld = normal;
            self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
        }
        return false;
    }
    const WorldImpl& world;
    const BodyRecord* self;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    GroundCallback cb(from, to, world_, chassis_);
    world_.world().rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // The vehicle only needs a non-null ground; it treats every ground as fixed.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace engine::detail
