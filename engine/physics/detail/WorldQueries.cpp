// Ray, sphere-sweep and overlap queries over the current world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/RayBox.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

// Object-level test shared by every query callback.
bool ObjectPasses(const ObjectTag* tag, const QueryFilter& f) {
    if (!tag) return false;
    // A collider's tag also names its owner in `body` (Place sets it), so the collider has to be
    // looked at first. Otherwise a trigger riding on a body would be judged as that body and its
    // trigger flag ignored.
    if (const ColliderRecord* c = tag->collider) {
        if (c->trigger && !f.hitTriggers) return false;
        if (f.ignoreBody && c->owner && c->owner->component == f.ignoreBody) return false;
        return true;
    }
    const BodyRecord* b = tag->body;
    // A hollow body has no usable part and wears hollowShape_, which stands for no collider, so
    // there would be nothing to report as hit.
    if (!b || b->hollow) return false;
    return !(f.ignoreBody && b->component == f.ignoreBody);
}

// Collider-level test (a body's compound holds colliders on several layers).
bool ColliderPasses(const ColliderRecord* c, const QueryFilter& f) {
    // Bit number `layer` of the mask admits that layer: mask 5 (binary 101) admits layers 0 and 2
    // and refuses layer 1. A null collider fails, so callers can hand on the result of ColliderAt
    // unchecked.
    return c && (f.layerMask & (1 << c->layer)) != 0 && (f.hitTriggers || !c->trigger);
}

// Bullet uses m_triangleIndex both for the child of a compound and for the triangle of a mesh, so
// the caller must tell from the object's tag which one it holds. Without shape info the result is
// -1.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Needs a non-null collider. A normal too short to normalize becomes straight up, so the reported
// normal keeps unit length.
void Fill(RaycastHit& hit, ColliderRecord* c, const btVector3& point, const btVector3& normal, float distance,
          int triangle) {
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    hit.distance = distance;
    hit.collider = c->component;
    hit.rigidbody = c->owner ? c->owner->component : nullptr;
    // For a part of a body's compound `triangle` is really the child index, so it is passed on for
    // concave meshes and replaced by -1 otherwise.
    hit.triangleIndex = c->concave ? triangle : -1;
}

// Hits arrive by two routes: the shortcut inside needsCollision, and Bullet's own narrow phase
// through addSingleResult. Both end in Record, which applies the layer filter and, unless `all` is
// set, keeps just the nearest. The filter is held by reference and must outlive the cast.
struct RayCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderRecord* c = nullptr;
        btScalar fraction = 1;
        btVector3 normal{0, 1, 0};
        int triangle = -1;
    };

    RayCallback(const QueryFilter& f, const btVector3& from, const btVector3& to, bool all)
        : filter(f), from(from), to(to), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = WorldImpl::TagOf(o);
        if (!ObjectPasses(tag, filter)) return false;
        // Boxes and static meshes are answered here when possible; Bullet then skips them.
        bool hit;
        btScalar fraction;
        btVector3 normal;
        int triangle;
        // False from RayShortcut means it could not decide, so Bullet has to test the object. Once
        // it has decided, hit or miss, this method returns false, or the same object would be
        // tested twice.
        if (!RayShortcut(*o, tag, from, to, hit, fraction, normal, triangle)) return true;
        // needsCollision is const in Bullet's interface; this callback itself is not.
        if (hit) const_cast<RayCallback*>(this)->Record(o, triangle, fraction, normal);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Record(r.m_collisionObject, ChildOf(r.m_localShapeInfo), r.m_hitFraction, normal);
        // With `all` set this value stays at 1, so the ray is never shortened and surfaces behind
        // the first hit are still reported.
        return m_closestHitFraction;
    }
    // `part` is a compound child index or a mesh triangle.
    void Record(const btCollisionObject* o, int part, btScalar fraction, const btVector3& normal) {
        const ObjectTag* tag = WorldImpl::TagOf(o);
        // An object tagged with a collider is that collider, and `part` is then at most a triangle
        // number, so -1 is passed instead. For a body, `part` selects the child of its compound.
        ColliderRecord* c = WorldImpl::ColliderAt(tag, tag && tag->collider ? -1 : part);
        // Refused colliders leave before the closest fraction changes, so a filtered part cannot
        // hide an accepted one behind it.
        if (!ColliderPasses(c, filter)) return;
        Hit h{c, fraction, normal, part};
        if (all) {
            hits.push_back(h);
            return;
        }
        // Of two hits at the same fraction the first one recorded stays.
        if (fraction >= m_closestHitFraction) return;
        m_closestHitFraction = fraction;  // later tests stop at the nearest hit so far
        m_collisionObject = o;
        best = h;
    }

    const QueryFilter& filter;
    btVector3 from, to;
    bool all;
    Hit best;
    std::vector<Hit> hits;
};

// Keeps the nearest accepted hit of a swept shape. `collider` stays null when nothing was
// accepted, which is how SphereCast recognises a miss.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(WorldImpl::TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = WorldImpl::TagOf(r.m_hitCollisionObject);
        int child = ChildOf(r.m_localShapeInfo);
        ColliderRecord* c = WorldImpl::ColliderAt(tag, tag && tag->collider ? -1 : child);
        // Returning the unchanged fraction leaves the sweep at its present length, so it goes on
        // past a refused part to whatever lies behind.
        if (!ColliderPasses(c, filter) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = child;
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    ColliderRecord* collider = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
    int triangle = -1;
};

// Gathers the colliders touching the query object, each once, in the order Bullet reports them.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject* query) : filter(f), query(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o != query && ObjectPasses(WorldImpl::TagOf(o), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are near but still apart. A positive distance is a gap,
        // while zero or less is touching or overlapping.
        if (cp.getDistance() > 0) return 0;
        // The query object may come as either of the two, so the other object and its part index
        // have to be picked from the same side.
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        const ObjectTag* tag = WorldImpl::TagOf(other);
        ColliderRecord* c =
            WorldImpl::ColliderAt(tag, tag && tag->collider ? -1 : (firstIsQuery ? index1 : index0));
        // One collider can yield several contact points, hence the search before adding.
        if (ColliderPasses(c, filter) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    const QueryFilter& filter;
    const btCollisionObject* query;
    std::vector<ColliderRecord*> found;
};

// Validates a cast; on success `unit` is the direction and `length` the clipped distance.
bool Prepare(const Vector3& origin, const Vector3& dir, float maxDistance, Vector3& unit, float& length) {
    // NaN compares false with everything and would slip past `maxDistance <= 0`, so it is tested
    // by itself. Infinity is accepted and clipped below.
    if (!IsFinite(origin) || !IsFinite(dir) || std::isnan(maxDistance) || maxDistance <= 0) return false;
    float m = dir.magnitude();
    if (!(m > 1e-8f)) return false;
    // Only the heading of `dir` counts: (0, 0, 5) with maxDistance 10 gives unit (0, 0, 1) and
    // length 10, not 50.
    unit = dir / m;
    length = std::min(maxDistance, Physics::MaxQueryDistance);
    return true;
}

}  // namespace

// On a miss or an invalid cast `hit` is left as it was.
bool WorldImpl::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f,
                        RaycastHit& hit) {
    Vector3 unit;
    float length;
    if (!Prepare(origin, dir, maxDistance, unit, length)) return false;
    // The sync has to come before the cast, since it may rebuild shapes and bodies and move
    // objects.
    SyncForQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayCallback cb(f, from, to, false);
    world_->rayTest(from, to, cb);
    if (!cb.best.c) return false;
    // Fractions run along the clipped ray: with length 20, a hit at fraction 0.25 lies 5 from the
    // origin.
    Fill(hit, cb.best.c, from.lerp(to, cb.best.fraction), cb.best.normal, cb.best.fraction * length,
         cb.best.triangle);
    return true;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance,
                                              const QueryFilter& f) {
    std::vector<RaycastHit> out;
    Vector3 unit;
    float length;
    if (!Prepare(origin, dir, maxDistance, unit, length)) return out;
    SyncForQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayCallback cb(f, from, to, true);
    world_->rayTest(from, to, cb);
    // One hit per collider (a mesh reports every triangle it crosses), nearest first.
    std::stable_sort(
        cb.hits.begin(), cb.hits.end(),
        [](const RayCallback::Hit& a, const RayCallback::Hit& b) { return a.fraction < b.fraction; });
    std::vector<ColliderRecord*> seen;
    for (const auto& h : cb.hits) {
        // The hits are sorted by now, so the first one seen for a collider is its nearest and
        // later ones can be dropped.
        if (std::find(seen.begin(), seen.end(), h.c) != seen.end()) continue;
        seen.push_back(h.c);
        RaycastHit hit;
        Fill(hit, h.c, from.lerp(to, h.fraction), h.normal, h.fraction * length, h.triangle);
        out.push_back(hit);
    }
    return out;
}

// The reported distance is how far the centre of the sphere travels, not how far away the contact
// point is. A sphere of radius 1 starting 10 in front of a wall reports about 9.
bool WorldImpl::SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                           const QueryFilter& f, RaycastHit& hit) {
    Vector3 unit;
    float length;
    // Written as !(radius > 0) so that a NaN radius is refused along with zero and negative ones.
    if (!Prepare(origin, dir, maxDistance, unit, length) || !(radius > 0) || !std::isfinite(radius))
        return false;
    SyncForQuery();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    SweepCallback cb(f);
    world_->convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.collider) return false;
    Fill(hit, cb.collider, cb.point, cb.normal, cb.m_closestHitFraction * length, cb.triangle);
    return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vector3& center, float radius, const QueryFilter& f) {
    std::vector<Collider*> out;
    if (!IsFinite(center) || !(radius > 0) || !std::isfinite(radius)) return out;
    SyncForQuery();
    btSphereShape sphere(radius);
    // The query object lives on the stack and is never added to the world. It needs no tag,
    // because OverlapCallback recognises it by address.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(f, &query);
    world_->contactTest(&query, cb);
    for (ColliderRecord* c : cb.found) out.push_back(c->component);
    return out;
}

}  // namespace engine::detail
