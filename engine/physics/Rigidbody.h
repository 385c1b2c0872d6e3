#pragma once
// A simulated body. Game code adds it to an object; the colliders on that
// object and on children without a body of their own form its shape. While
// enabled, the physics world moves the object's transform after every step;
// moving the transform from code teleports the body before the next step.
// Setters take effect at once (velocities, kinematic state) or before the next
// step (forces, shape and mass changes).
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

namespace detail {
struct BodyRecord;
class WorldImpl;
}  // namespace detail

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }  // kg
    void SetMass(float kg);               // clamped to [1e-4, 1e7]
    float drag() const { return drag_; }  // linear damping, 1/s
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }  // 1/s
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Kinematic bodies follow their transform (or MovePosition) and push dynamic
    // bodies without being pushed. Setting it freezes the body at once with zero
    // velocities; releasing it starts the body from rest.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // A kinematic body that pushes as a body of its mass would: a dynamic body
    // it runs into takes on at most the velocity the two would share after a
    // dead impact, and a deep overlap (a body released inside it, or shoved
    // into it) parts slowly and sideways instead of throwing the other body
    // out or pressing it into the ground. Off by default: a kinematic body is
    // an unstoppable pusher.
    bool pushesWithItsMass() const { return pushesWithMass_; }
    void SetPushesWithItsMass(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    // Swept collision for small fast bodies that could pass through thin walls in one step.
    bool continuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool on);

    Vector3 velocity() const;  // m/s, world
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // rad/s, world
    void SetAngularVelocity(const Vector3& w);
    // Velocity of a world point moving with the body (m/s).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Kinematic bodies move there during the next step (pushing what is in the
    // way); dynamic bodies are placed there before the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Pose of the object (the transform's world pose).
    Vector3 position() const;
    Quaternion rotation() const;

    // Centre of mass in the object's space. By default the volume-weighted
    // centre of the colliders; setting it fixes it until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class detail::WorldImpl;
    void Changed();  // mass, damping or flags changed: the world refreshes the body

    detail::BodyRecord* record_ = nullptr;  // set while registered with a world
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool continuous_ = false;
    bool pushesWithMass_ = false;
    bool comFixed_ = false;
    Vector3 com_;  // fixed centre of mass (object space) when comFixed_

    // Held while the body is not in a world yet, then handed over.
    Vector3 velocity_, angularVelocity_;
    // Accumulated for the next step (world frame).
    Vector3 force_, torque_;       // N, N*m
    Vector3 angularAcceleration_;  // rad/s^2, scaled by the inertia at the step
    Vector3 torqueImpulse_;        // N*m*s given before the body was built
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
};

}  // namespace engine
