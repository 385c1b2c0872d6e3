/*
 * Owns the simulation behind impl_ and forwards the service's calls to it, while g_world remembers
 * which instance is current. Construction registers the components that are already enabled; those
 * enabled later register themselves with the current world. Destruction tears the simulation down
 * before giving up the current slot.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
namespace {
PhysicsWorld* g_world = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {
    if (g_world) Debug::LogWarning("Physics: a second PhysicsWorld replaces the first as the current one");
    g_world = this;
    // Physics components enabled before the world existed join it now.
    if (Engine* e = Engine::TryCurrent())
        for (Scene* s : e->scenes().LoadedScenes())
            for (GameObject* go : s->Objects())
                for (const auto& c : go->components()) {
                    if (!c->isActiveAndEnabled()) continue;
                    // Components are visited in list order, so a collider may be registered before
                    // the body on the same object.
                    if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) impl_->AddBody(rb);
                    if (auto* col = dynamic_cast<Collider*>(c.get())) impl_->AddCollider(col);
                }
}

PhysicsWorld::~PhysicsWorld() {
    impl_.reset();
    // A world that was replaced must leave the pointer alone, or destroying it would unset its
    // successor.
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

void PhysicsWorld::FixedStep(float stepSeconds) { impl_->Step(stepSeconds); }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(const Vector3& g) { impl_->SetGravity(g); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    impl_->IgnoreLayerCollision(a, b, ignore);
}
// The implementation answers whether two layers collide, the opposite of what is asked here, hence
// the negation.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->LayersCollide(a, b); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.steps = impl_->steps();
    s.bodies = impl_->bodyCount();
    s.colliders = impl_->colliderCount();
    s.triggerPairs = impl_->tracker().triggerPairCount();
    s.contactPairs = impl_->tracker().contactPairCount();
    s.lastStepMs = impl_->lastStepMs();
    return s;
}

}  // namespace engine
