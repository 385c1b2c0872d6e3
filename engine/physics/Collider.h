#pragma once
// Base of the shapes that take part in physics (box, sphere, capsule, mesh).
// Game code adds a concrete collider to an object; while enabled it belongs to
// the nearest Rigidbody in its parent chain (part of that body's compound, or
// following the body when it is a trigger) or, with no body above it, it is
// static geometry. The physics world owns the Bullet side; this component
// only holds the description and a link to the world's record.
#include "engine/core/Component.h"
#include "engine/physics/detail/ShapeDesc.h"

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderRecord;
class WorldImpl;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    // Triggers report overlaps (OnTriggerEnter/Stay/Exit) and never push.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or null for static geometry.
    Rigidbody* attachedRigidbody() const;

    // Geometry in the object's space before scale (used by the physics world).
    virtual detail::ShapeDesc Describe() const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Concrete colliders call this after a shape parameter changed.
    void ShapeChanged();

private:
    friend class detail::WorldImpl;
    detail::ColliderRecord* record_ = nullptr;  // set while registered with a world
    bool isTrigger_ = false;
};

}  // namespace engine
