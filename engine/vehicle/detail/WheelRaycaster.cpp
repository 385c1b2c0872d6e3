/*
 * Finds the nearest admitted ground for each wheel ray of a btRaycastVehicle. Prepare stores the
 * step's box and gathers the objects in it through Collect, and castRay tests just those, or the
 * whole world if an end of the ray lies outside. Both routes share one GroundCallback per ray,
 * whose closest fraction is used by the shape shortcuts and by Bullet's own tests, so the nearest
 * hit wins in whatever order objects come.
 */
#include "engine/vehicle/detail/WheelRaycaster.h"

namespace engine::detail {
namespace {

struct GroundCallback : btCollisionWorld::ClosestRayResultCallback {
    GroundCallback(const btVector3& from, const btVector3& to, const WheelRaycaster& r)
        : ClosestRayResultCallback(from, to), raycaster(r) {}
    // Bullet asks this during the full world query, so the filter runs here; candidates from
    // Prepare have already passed it in Collect.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!raycaster.Admits(o)) return false;
        // Boxes (ground slabs, kerbs, ramps) and road meshes are answered here; Bullet then skips them.
        auto* self = const_cast<GroundCallback*>(this);  // needsCollision is const in Bullet's interface
        return !self->Shortcut(o);
    }
    // True when the object was answered without Bullet's ray test.
    bool Shortcut(const btCollisionObject* o) {
        bool hit;
        btScalar fraction;
        btVector3 normal;
        if (!physics_ext::RayShortcut(*o, m_rayFromWorld, m_rayToWorld, hit, fraction, normal)) return false;
        // The fraction starts at 1 and only shrinks: after a hit at 0.4, one at 0.6 is ignored.
        if (hit && fraction < m_closestHitFraction) {
            m_closestHitFraction = fraction;
            m_collisionObject = o;
            m_hitNormalWorld = normal;
            m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
        }
        return true;
    }
    const WheelRaycaster& raycaster;
};

struct Collect : btBroadphaseAabbCallback {
    Collect(const WheelRaycaster& r, std::vector<btCollisionObject*>& out) : raycaster(r), out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (raycaster.Admits(o)) out.push_back(o);
        // Returning true keeps the broadphase query going.
        return true;
    }
    const WheelRaycaster& raycaster;
    std::vector<btCollisionObject*>& out;
};

bool Inside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() && p.y() <= hi.y() &&
           p.z() <= hi.z();
}

}  // namespace

bool WheelRaycaster::Admits(const btCollisionObject* o) const {
    const physics_ext::SurfaceView s = physics_ext::ViewOf(o);
    if (!s.known || !s.solid) return false;                     // triggers carry nothing
    // Id 0 is never matched, so objects without an id are not mistaken for the chassis.
    if (s.bodyId != 0 && s.bodyId == chassisId_) return false;  // the vehicle's own parts
    return physics_ext::LayersCollide(world_, chassisLayer_, s.layer);
}

void WheelRaycaster::Prepare(const btVector3& boxMin, const btVector3& boxMax) {
    // The list holds plain pointers, so it is gathered anew for each step.
    candidates_.clear();
    boxMin_ = boxMin;
    boxMax_ = boxMax;
    Collect collect(*this, candidates_);
    physics_ext::Native(world_).getBroadphase()->aabbTest(boxMin, boxMax, collect);
    prepared_ = true;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    GroundCallback cb(from, to, *this);
    // A box is convex: with both ends inside, the whole ray is inside, and no object it could hit
    // is missing from the list.
    if (prepared_ && Inside(from, boxMin_, boxMax_) && Inside(to, boxMin_, boxMax_)) {
        const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        for (btCollisionObject* o : candidates_)
            if (!cb.Shortcut(o))
                btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(),
                                                cb);
    } else {
        physics_ext::Native(world_).rayTest(from, to, cb);
    }
    // Null tells Bullet that the wheel is in the air.
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    // Bullet scales this by the ray length: 0.8 of 0.65 m is 0.52 m, and less a 0.35 m radius
    // leaves 0.17 m of suspension.
    result.m_distFraction = cb.m_closestHitFraction;
    // The vehicle only needs a non-null ground; it treats every ground as fixed.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace engine::detail
