// The parts of WorldImpl::Step around the simulation: forces in, poses out,
// contacts collected.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/TriggerOverlap.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

bool NonZero(const Vector3& v) {
    return v.x != 0 || v.y != 0 || v.z != 0;
}

// Velocity of a world point on the body, from the velocities before the step.
Vector3 PreStepVelocity(const BodyRecord* b, const Vector3& point) {
    if (!b) return Vector3::zero();
    return FromBt(b->preLinear + b->preAngular.cross(ToBt(point) - b->preCom));
}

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
        FindTriggerOverlaps(*world_, o0, o1, [&](int child0, int child1) {
            ColliderRecord* c0 = ColliderAt(t0, child0);
            ColliderRecord* c1 = ColliderAt(t1, child1);
            if (c0 && c1 && c0 != c1) tracker_.NoteTrigger(c0, c1);
        });
    }
    triggerCandidates_.clear();
}

}  // namespace engine::detail
