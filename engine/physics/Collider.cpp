#include "engine/physics/Collider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

Collider::~Collider() {
    // OnDisable normally unregisters; this covers a world that outlived an odd teardown order.
    if (record_)
        if (auto* w = detail::WorldImpl::Current()) w->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The nearest enabled body up the parent chain: the same rule the world uses
    // to assign owners, read directly so it is right even before the next sync.
    for (const Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled() && !rb->destroyPending()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (auto* w = detail::WorldImpl::Current()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (record_)
        if (auto* w = detail::WorldImpl::Current()) w->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (record_)
        if (auto* w = detail::WorldImpl::Current()) w->ColliderChanged(this);
}

}  // namespace engine
