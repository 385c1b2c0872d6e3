#include "engine/physics/detail/TriggerOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <vector>

namespace engine::detail {
namespace {

struct Part {
    const btCollisionShape* shape;
    btTransform world;
    int child;
};

void PartsOf(const btCollisionObject* o, std::vector<Part>& out) {
    out.clear();
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(s);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            out.push_back({c->getChildShape(i), o->getWorldTransform() * c->getChildTransform(i), i});
    } else {
        out.push_back({s, o->getWorldTransform(), -1});
    }
}

struct MeshContacts : btCollisionWorld::ContactResultCallback {
    MeshContacts(const btCollisionObject* a, const std::function<void(int, int)>& f) : a(a), found(f) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper*, int, int i1) override {
        if (cp.getDistance() >= 0) return 0;
        const bool aFirst = w0->getCollisionObject() == a;
        int childA = aFirst ? i0 : i1, childB = aFirst ? i1 : i0;
        // Only compounds name children; a mesh's index is a triangle.
        if (!a->getCollisionShape()->isCompound()) childA = -1;
        found(childA, childB);
        return 0;
    }
    const btCollisionObject* a;
    const std::function<void(int, int)>& found;
};

// True when the box `box` at `tb` holds the whole of the world box [lo, hi]: the
// two overlap for certain and the exact test can be skipped. Large volumes (the
// play area, a district) hold most of what they touch, every step.
bool BoxHolds(const btCollisionShape* box, const btTransform& tb, const btVector3& lo, const btVector3& hi) {
    if (box->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(box)->getHalfExtentsWithMargin();
    const btTransform inv = tb.inverse();
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        const btVector3 local = inv * corner;
        if (btFabs(local.x()) > half.x() || btFabs(local.y()) > half.y() || btFabs(local.z()) > half.z())
            return false;
    }
    return true;
}

}  // namespace

bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    // Distance works on the shapes without their margins and reports no
    // distance once those cores intersect.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return true;
    return r.distance < a->getMargin() + b->getMargin();
}

namespace {

// True when the box object `box` holds all of `other`, judged by other's bounds
// in the broadphase (a little larger than the object, so never wrongly). Only
// for objects that the step does not move after their bounds are taken: static
// and kinematic ones, as every walker and traffic car is.
bool HoldsWhole(const btCollisionObject* box, const btCollisionObject* other) {
    const btBroadphaseProxy* proxy = other->getBroadphaseHandle();
    return proxy && other->isStaticOrKinematicObject() &&
           box->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
           BoxHolds(box->getCollisionShape(), box->getWorldTransform(), proxy->m_aabbMin, proxy->m_aabbMax);
}

int FirstPart(const btCollisionObject* o) { return o->getCollisionShape()->isCompound() ? 0 : -1; }

}  // namespace

void FindTriggerOverlaps(btCollisionWorld& world, const btCollisionObject* a, const btCollisionObject* b,
                         const std::function<void(int childA, int childB)>& found) {
    // A volume holding the whole of the other overlaps every part of it; the
    // first part stands for them all (the play area holds each walker and car).
    if (HoldsWhole(a, b) || HoldsWhole(b, a)) {
        found(FirstPart(a), FirstPart(b));
        return;
    }
    thread_local std::vector<Part> pa, pb;
    PartsOf(a, pa);
    PartsOf(b, pb);
    bool concave = false;
    for (const Part& x : pa) {
        btVector3 minA, maxA;
        x.shape->getAabb(x.world, minA, maxA);
        for (const Part& y : pb) {
            if (!x.shape->isConvex() || !y.shape->isConvex()) {
                concave = true;
                continue;
            }
            btVector3 minB, maxB;
            y.shape->getAabb(y.world, minB, maxB);
            if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) continue;
            if (BoxHolds(x.shape, x.world, minB, maxB) || BoxHolds(y.shape, y.world, minA, maxA) ||
                ConvexOverlap(static_cast<const btConvexShape*>(x.shape), x.world,
                              static_cast<const btConvexShape*>(y.shape), y.world))
                found(x.child, y.child);
        }
    }
    if (concave) {
        MeshContacts cb(a, found);
        world.contactPairTest(const_cast<btCollisionObject*>(a), const_cast<btCollisionObject*>(b), cb);
    }
}

}  // namespace engine::detail
