/*
 * Holds a body's settings and pending forces and keeps them in step with the physics world.
 * Setters store the value and ask the world for a refresh through Changed, while velocities also
 * go straight to the Bullet body when it is being simulated. Without such a body the fields serve
 * as the state, so the setters work before the body joins a world. Forces and torques pile up in
 * fields for the next step, whereas impulses act on the velocity at once where they can.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
namespace {

using detail::FromBt;
using detail::IsFinite;
using detail::ToBt;

// A null result covers both an unregistered body and one registered but not simulated; callers
// then use the stored fields.
btRigidBody* BulletBody(detail::BodyRecord* r) { return r && r->inWorld ? r->body.get() : nullptr; }

bool CheckFinite(const Rigidbody& rb, const Vector3& v, const char* what) {
    if (IsFinite(v)) return true;
    Debug::LogWarning(std::string("Physics: Rigidbody on '") + rb.name() + "': non-finite " + what + " " +
                      v.ToString() + " ignored");
    return false;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // The record is gone already if OnDisable ran first, and the world may have been destroyed
    // before the component, so both are checked.
    if (record_)
        if (auto* w = detail::WorldImpl::Current()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    if (auto* w = detail::WorldImpl::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (record_)
        if (auto* w = detail::WorldImpl::Current()) w->RemoveBody(this);
}

void Rigidbody::Changed() {
    if (record_)
        if (auto* w = detail::WorldImpl::Current()) w->BodyChanged(this);
}

void Rigidbody::SetMass(float kg) {
    if (!std::isfinite(kg)) {
        Debug::LogWarning("Physics: Rigidbody on '" + name() + "': non-finite mass ignored");
        return;
    }
    // The lower bound also keeps the division by mass_ in AddForce defined: a mass of 0 or -5
    // becomes 1e-4.
    mass_ = std::clamp(kg, 1e-4f, 1e7f);
    Changed();
}

void Rigidbody::SetDrag(float d) {
    // A non-finite value resets the drag to 0 instead of keeping the old one as SetMass does; -2
    // becomes 0 too.
    drag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
    Changed();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Changed();
}

void Rigidbody::SetIsKinematic(bool on) {
    // Repeating the current state must return here, or the reset below would stop a moving body
    // and discard its pending forces.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Either way the body starts from rest: frozen at once, or released without
    // the velocity Bullet inferred while it was moved by hand.
    velocity_ = angularVelocity_ = force_ = torque_ = angularAcceleration_ = torqueImpulse_ = Vector3::zero();
    if (record_)
        if (auto* w = detail::WorldImpl::Current()) w->SetKinematic(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    Changed();
}

void Rigidbody::SetPushesWithItsMass(bool on) {
    if (pushesWithMass_ == on) return;
    pushesWithMass_ = on;
    Changed();
}

void Rigidbody::SetContinuousCollision(bool on) {
    continuous_ = on;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    // The simulation changes the velocity between calls, so Bullet's value wins over velocity_,
    // which holds what was last set.
    if (btRigidBody* b = BulletBody(record_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // The finiteness check comes first, so a bad value is logged even on a kinematic body, where a
    // good one is silently ignored.
    if (!CheckFinite(*this, v, "velocity") || isKinematic_) return;
    velocity_ = v;
    if (btRigidBody* b = BulletBody(record_)) b->setLinearVelocity(ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BulletBody(record_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!CheckFinite(*this, w, "angular velocity") || isKinematic_) return;
    angularVelocity_ = w;
    if (btRigidBody* b = BulletBody(record_)) b->setAngularVelocity(ToBt(w));
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds the spin's share, w x r: at rest, turning at (0, 1, 0) rad/s, a point 1 m along x moves
    // at (0, 0, -1) m/s.
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!CheckFinite(*this, f, "force") || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: 3 m/s^2 on 2 kg adds 6 N, and a later SetMass
            // does not rescale it.
            force_ += f * mass_;
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // 10 N*s on 4 kg gives 2.5 m/s, visible in velocity() right after the call.
            Vector3 dv = mode == ForceMode::Impulse ? f / mass_ : f;
            SetVelocity(velocity() + dv);
            break;
        }
    }
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!CheckFinite(*this, t, "torque") || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            // Kept apart from torque_ because converting it takes the inertia, which is not held
            // here the way the mass is.
            angularAcceleration_ += t;
            break;
        case ForceMode::Impulse:
            // Bullet applies its own inertia to the impulse; without a simulated body the impulse
            // has to wait in its field.
            if (btRigidBody* b = BulletBody(record_))
                b->applyTorqueImpulse(ToBt(t));
            else
                torqueImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + t);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    if (!CheckFinite(*this, f, "force") || !CheckFinite(*this, worldPoint, "position") || isKinematic_)
        return;
    Vector3 arm = worldPoint - worldCenterOfMass();
    // Scaling by mass turns the two mass-independent modes into a force or impulse, so the lever
    // arm yields a proper torque. A change of 2 m/s on 5 kg becomes 10 N*s, which AddForce divides
    // by 5 again.
    Vector3 scaled = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? f * mass_ : f;
    bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    AddForce(scaled, instant ? ForceMode::Impulse : ForceMode::Force);
    AddTorque(Vector3::Cross(arm, scaled), instant ? ForceMode::Impulse : ForceMode::Force);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!CheckFinite(*this, p, "position")) return;
    // Stores the target without moving anything; a second call before the step replaces the first.
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!IsFinite(q)) {
        Debug::LogWarning("Physics: Rigidbody on '" + name() + "': non-finite rotation ignored");
        return;
    }
    moveRotation_ = q.normalized();
    hasMoveRotation_ = true;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

Vector3 Rigidbody::centerOfMass() const {
    // The record's centre includes one derived from the colliders; without a record just a fixed
    // centre is known, else the origin is reported.
    if (record_) return record_->com;
    return comFixed_ ? com_ : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!CheckFinite(*this, local, "centre of mass")) return;
    com_ = local;
    comFixed_ = true;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    comFixed_ = false;
    Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = BulletBody(record_)) return FromBt(b->getCenterOfMassPosition());
    // The transform's scale is not applied, so the local centre is in metres along the object's
    // axes.
    return transform()->position() + transform()->rotation() * centerOfMass();
}

}  // namespace engine
