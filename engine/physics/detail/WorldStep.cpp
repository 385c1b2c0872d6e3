// The parts of WorldImpl::Step around the simulation: forces in, poses out,
// contacts collected.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/TriggerOverlap.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

constexpr float kPartingSpeed = 1.0f;  // a deep overlap comes apart at this much, m/s
constexpr float kSpinPerPush = 1.0f;   // spin a push may add per m/s it adds, rad/s
constexpr float kDeepOverlap = 0.25f;  // deeper than this, a pusher below parts sideways too, metres

bool NonZero(const Vector3& v) { return v.x != 0 || v.y != 0 || v.z != 0; }

// Velocity of a world point on the body, from the velocities before the step.
Vector3 PreStepVelocity(const BodyRecord* b, const Vector3& point) {
    if (!b) return Vector3::zero();
    return FromBt(b->preLinear + b->preAngular.cross(ToBt(point) - b->preCom));
}

// What a fast body's swept sphere may stop at: surfaces it would pair with,
// met head-on enough (a road it drives along is grazed, not met) after the start.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const WorldImpl& w, const btCollisionObject* self, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(w), me(self), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == me || !o->hasContactResponse()) return false;
        return world.ShouldPair(WorldImpl::TagOf(me), WorldImpl::TagOf(o));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (r.m_hitFraction <= 0 || n.dot(dir) > -kHeadOn) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    static constexpr float kHeadOn = 0.25f;  // cosine between the motion and the surface, at least
    const WorldImpl& world;
    const btCollisionObject* me;
    btVector3 dir;
};

}  // namespace

void WorldImpl::ApplyForces() {
    for (auto& up : bodies_) {
        BodyRecord* b = up.get();
        if (!b->inWorld) continue;
        Rigidbody* rb = b->component;
        btRigidBody* body = b->body.get();
        if (!b->kinematic) {
            if (NonZero(rb->force_)) body->applyCentralForce(ToBt(rb->force_));
            if (NonZero(rb->torque_)) body->applyTorque(ToBt(rb->torque_));
            if (NonZero(rb->angularAcceleration_)) {
                // Torque = I * alpha, with the inertia turned into world axes.
                const btMatrix3x3& r = body->getWorldTransform().getBasis();
                btVector3 local = r.transpose() * ToBt(rb->angularAcceleration_);
                body->applyTorque(r * (local * body->getLocalInertia()));
            }
            if (NonZero(rb->torqueImpulse_)) body->applyTorqueImpulse(ToBt(rb->torqueImpulse_));
        }
        rb->force_ = rb->torque_ = rb->angularAcceleration_ = rb->torqueImpulse_ = Vector3::zero();
        b->preLinear = body->getLinearVelocity();
        b->preAngular = body->getAngularVelocity();
        b->preCom = body->getCenterOfMassPosition();
    }
}

void WorldImpl::WriteBack() {
    for (auto& up : bodies_) {
        BodyRecord* b = up.get();
        if (!b->inWorld || (b->kinematic && !b->movedKinematic)) continue;
        Transform* t = b->component->transform();
        const btTransform& tr = b->body->getWorldTransform();
        const Quaternion q = FromBt(tr.getRotation()).normalized();
        t->SetPositionAndRotation(FromBt(tr.getOrigin()) - q * b->com, q);
        b->writtenPos = t->position();
        b->writtenRot = t->rotation();
        b->stamp = t->changeStamp();
        // Parts moved with the body; that is not a change to pick up next step.
        for (ColliderRecord* c : b->solids) MarkSeen(c);
        for (ColliderRecord* c : b->triggers) {
            if (c->object) PoseObject(c);
            MarkSeen(c);
        }
    }
}

// Bullet treats a kinematic body as infinitely heavy and resolves overlaps
// with velocity, so a car-sized kinematic body that ends up deep inside a
// dynamic one (driven into it, or the other released inside it) throws it tens
// of metres per second, often upward. For kinematic bodies marked to push with
// their mass, each contact may leave the dynamic body moving along the contact
// normal no faster than it already was, than the two bodies would share after
// a dead impact, or than a slow parting; any excess, and the spin that came
// with it, is taken back, along with the distance it moved this step.
void WorldImpl::BoundMassivePushes() {
    struct Push {
        btRigidBody* body;
        BodyRecord* record;
        btVector3 normal;  // into the dynamic body, away from the pusher
        float cap;         // m/s along the normal
    };
    std::vector<Push> pushes;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1 || t0->collider || t1->collider || !t0->body || !t1->body) continue;
        BodyRecord* b0 = t0->body;
        BodyRecord* b1 = t1->body;
        if (b0->kinematic == b1->kinematic) continue;
        BodyRecord* pusher = b0->kinematic ? b0 : b1;
        BodyRecord* pushed = b0->kinematic ? b1 : b0;
        if (!pusher->component->pushesWithMass_) continue;
        const float mPushed = pushed->component->mass_, mPusher = pusher->component->mass_;
        btRigidBody* body = pushed->body.get();
        const btRigidBody* other = pusher->body.get();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0 && pt.getAppliedImpulse() <= 0) continue;
            // The normal points from body 1 toward body 0.
            const btVector3 n = pushed == b0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            const btVector3 at = pushed == b0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
            const float before = (pushed->preLinear + pushed->preAngular.cross(at - pushed->preCom)).dot(n);
            const float carried =
                other->getVelocityInLocalPoint(at - other->getCenterOfMassPosition()).dot(n);
            const float shared = (mPushed * before + mPusher * carried) / std::max(1e-4f, mPushed + mPusher);
            pushes.push_back({body, pushed, n, std::max({before, shared, kPartingSpeed})});
        }
    }
    std::stable_sort(pushes.begin(), pushes.end(),
                     [](const Push& a, const Push& b) { return a.record->index < b.record->index; });
    for (size_t i = 0; i < pushes.size();) {
        btRigidBody* body = pushes[i].body;
        BodyRecord* record = pushes[i].record;
        btVector3 v = body->getLinearVelocity();
        const btVector3 v0 = v;
        float allowedGain = 0;
        for (; i < pushes.size() && pushes[i].body == body; ++i) {
            const Push& p = pushes[i];
            const float along = v.dot(p.normal);
            if (along > p.cap) v -= p.normal * (along - p.cap);
            allowedGain = std::max(allowedGain, p.cap - record->preLinear.dot(p.normal));
        }
        if (v == v0) continue;
        body->setLinearVelocity(v);
        btTransform tr = body->getWorldTransform();
        tr.setOrigin(tr.getOrigin() + (v - v0) * stepSeconds_);
        body->setWorldTransform(tr);
        const btVector3 w = body->getAngularVelocity();
        const float spin = record->preAngular.length() + kSpinPerPush * std::max(kPartingSpeed, allowedGain);
        if (w.length() > spin) body->setAngularVelocity(w * (spin / w.length()));
    }
}

// A massive pusher above the other body (or deep under it, as when one was
// released inside the other) separates it sideways, away from its own centre:
// pressed down, a car goes through the road; pushed up, it is thrown.
bool WorldImpl::ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) {
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    const ObjectTag* t0 = TagOf(o0);
    const ObjectTag* t1 = TagOf(o1);
    if (!t0 || !t1 || t0->collider || t1->collider || !t0->body || !t1->body) return false;
    const BodyRecord* b0 = t0->body;
    const BodyRecord* b1 = t1->body;
    if (b0->kinematic == b1->kinematic) return false;
    const bool pushedIs0 = b1->kinematic;
    const BodyRecord* pusher = pushedIs0 ? b1 : b0;
    if (!pusher->component->pushesWithMass_) return false;
    // The normal points from object 1 toward object 0.
    const btVector3 n = pushedIs0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    const bool pressing = n.y() < -0.3f;
    const bool deepBelow = n.y() > 0.3f && point.getDistance() < -kDeepOverlap;
    if (!pressing && !deepBelow) return false;
    const btRigidBody* pushed = (pushedIs0 ? b0 : b1)->body.get();
    btVector3 away = pushed->getCenterOfMassPosition() - pusher->body->getCenterOfMassPosition();
    away.setY(0);
    if (away.length2() < 1e-4f) away = pusher->body->getWorldTransform().getBasis().getColumn(0);
    away.setY(0);
    if (away.length2() < 1e-8f) return false;
    away.normalize();
    // Same depth along the new normal; the manifold keeps the points it can still explain.
    point.m_normalWorldOnB = pushedIs0 ? away : -away;
    point.m_positionWorldOnB = point.m_positionWorldOnA - point.m_normalWorldOnB * point.getDistance();
    point.m_localPointB = o1->getWorldTransform().invXform(point.m_positionWorldOnB);
    return true;
}

// Continuous bodies that moved further in this step than half their smallest
// half-extent are swept from where they were: one that crossed a surface is put
// back where it met it, no longer moving into it. Thin surfaces (the road, a
// deck, a wall mesh) could otherwise be passed in a single step.
void WorldImpl::StopFastBodiesAtSurfaces() {
    for (auto& up : bodies_) {
        BodyRecord* b = up.get();
        if (!b->inWorld || b->kinematic || b->hollow || !b->component->continuous_) continue;
        btRigidBody* body = b->body.get();
        const btVector3 from = b->preCom;
        const btVector3 to = body->getCenterOfMassPosition();
        const btVector3 motion = to - from;
        const float threshold = body->getCcdMotionThreshold();
        if (threshold <= 0 || motion.length2() <= threshold * threshold) continue;
        btSphereShape sphere(body->getCcdSweptSphereRadius());
        SweepCallback hit(*this, body, from, to);
        world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), hit);
        if (!hit.hasHit()) continue;
        const float length = motion.length();
        const float back = std::min(0.02f, length * hit.m_closestHitFraction);  // stand just short of it
        btTransform tr = body->getWorldTransform();
        tr.setOrigin(from + motion * (hit.m_closestHitFraction - back / length));
        body->setWorldTransform(tr);
        body->setInterpolationWorldTransform(tr);
        const btVector3 n = hit.m_hitNormalWorld.normalized();
        const btVector3 v = body->getLinearVelocity();
        if (v.dot(n) < 0) body->setLinearVelocity(v - n * v.dot(n));
    }
}

void WorldImpl::CollectContacts() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRecord* c0 = ColliderAt(t0, pt.m_index0);
            ColliderRecord* c1 = ColliderAt(t1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            ContactSample s;
            s.point = FromBt(pt.getPositionWorldOnB());
            s.normal = FromBt(pt.m_normalWorldOnB);
            s.separation = pt.getDistance();
            const bool touching = pt.getDistance() < 0 || pt.getAppliedImpulse() > 0;
            tracker_.NoteContact(c0, c1, touching, s,
                                 PreStepVelocity(t0->body, s.point) - PreStepVelocity(t1->body, s.point));
        }
    }
}

void WorldImpl::CollectTriggers() {
    // Poses are the ones just written back: what overlaps now.
    for (const auto& [o0, o1] : triggerCandidates_) {
        const ObjectTag* t0 = TagOf(o0);
        const ObjectTag* t1 = TagOf(o1);
        if (!t0 || !t1) continue;
        auto note = [&](int child0, int child1) {
            ColliderRecord* c0 = ColliderAt(t0, child0);
            ColliderRecord* c1 = ColliderAt(t1, child1);
            if (c0 && c1 && c0 != c1) tracker_.NoteTrigger(c0, c1);
        };
        const btCollisionShape* s0 = o0->getCollisionShape();
        const btCollisionShape* s1 = o1->getCollisionShape();
        const bool memo = t0->collider && t1->collider && !s0->isCompound() && !s1->isCompound() &&
                          (s0->isConcave() || s1->isConcave());
        if (!memo) {
            FindTriggerOverlaps(*world_, o0, o1, note);
            continue;
        }
        TriggerMemo& m = triggerMemo_[{t0->collider->id, t1->collider->id}];
        const bool still =
            m.step != 0 && m.pose0 == o0->getWorldTransform() && m.pose1 == o1->getWorldTransform();
        m.step = steps_ + 1;
        if (!still) {
            m.pose0 = o0->getWorldTransform();
            m.pose1 = o1->getWorldTransform();
            m.overlaps = false;
            FindTriggerOverlaps(*world_, o0, o1, [&](int, int) { m.overlaps = true; });
        }
        if (m.overlaps) note(-1, -1);  // plain colliders: the parts are the colliders themselves
    }
    triggerCandidates_.clear();
    std::erase_if(triggerMemo_, [this](const auto& entry) { return entry.second.step != steps_ + 1; });
}

}  // namespace engine::detail
