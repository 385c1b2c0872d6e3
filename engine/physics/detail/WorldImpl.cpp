/*
 * Keeps records of registered colliders and bodies, decides which of them Bullet may pair, and
 * runs the physics step. Registration mostly sets flags on records, and Sync brings Bullet up to
 * date at the start of a step. The step then runs hooks and forces, simulates, writes poses back,
 * gathers contacts and triggers, and dispatches callbacks last. Bullet objects carry an ObjectTag
 * as user pointer, which leads the pair filter and the near callback back to the records. Records,
 * their index fields and the watch list must change together.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

namespace {

// Broadphase pairs go through the world's rules instead of Bullet's group masks.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const WorldImpl& w) : world_(w) {}
    // Bullet asks this when two bounds first meet and keeps the pair while they overlap, so a
    // later rule change needs Readd to be noticed.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_.ShouldPair(WorldImpl::TagOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                                 WorldImpl::TagOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }

private:
    const WorldImpl& world_;
};

// Removes in constant time by moving the last item into the gap, so list order is not kept.
// Removing index 1 of 4 puts item 3 at index 1 and updates its index. The item is destroyed here,
// so the caller's pointer is dead afterwards.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    size_t i = item->index;
    if (i >= list.size() || list[i].get() != item) return;
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

}  // namespace

WorldImpl::WorldImpl() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    // The dispatcher just stores the reference to this half-built world; its near callback first
    // uses it during a step.
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
    dispatcher_->setNearCallback(&WorldImpl::NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // A moving object's bounds in the tree reach ahead of it by half its size,
    // so a walker or a car is re-filed (and its pairs searched again) every few
    // steps rather than every step.
    broadphase_->m_prediction = 1.0f;
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<PairFilter>(*this);
    hollowShape_ = std::make_unique<btSphereShape>(0.05f);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static geometry keeps its bounds; the world refreshes bounds of what it moves itself.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // This hook is a Bullet global shared by every world in the process. Bullet calls it for
    // contacts where an object has the custom material callback flag.
    gContactAddedCallback = &WorldImpl::ContactAdded;
}

WorldImpl::~WorldImpl() {
    // Hooks hear of the end while the records still exist. The loop walks the list itself, so a
    // hook must not add or remove listeners from here.
    for (physics_ext::StepHook* l : listeners_) l->WorldDestroyed();
    listeners_.clear();
    tracker_.Clear();
    for (auto& c : colliders_) {
        if (c->object) world_->removeRigidBody(c->object.get());
        // Components can outlive the world; with a null record their later RemoveCollider or
        // RemoveBody call finds nothing to do.
        if (c->component) c->component->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        if (b->component) b->component->record_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
}

WorldImpl* WorldImpl::Current() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->impl() : nullptr;
}

ColliderRecord* WorldImpl::RecordOf(const Collider* c) { return c ? c->record_ : nullptr; }
BodyRecord* WorldImpl::RecordOf(const Rigidbody* rb) { return rb ? rb->record_ : nullptr; }

const ObjectTag* WorldImpl::TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// A tag with a collider answers at once, whatever the index. For a body's compound, an index
// outside the children, such as the -1 of a plain shape, falls back to the first child.
ColliderRecord* WorldImpl::ColliderAt(const ObjectTag* tag, int childIndex) {
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const BodyRecord* b = tag->body;
    if (!b || b->children.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size())
        return b->children[childIndex];
    return b->children.front();
}

// Relies on a tag without a collider having a body. Such a tag stands for the body's whole
// compound, while a tag with a collider stands for that collider's own object, even if it belongs
// to a body.
bool WorldImpl::ShouldPair(const ObjectTag* a, const ObjectTag* b) const {
    if (!a || !b) return false;
    BodyRecord* ba = a->body;
    BodyRecord* bb = b->body;
    if (!ba && !bb) return false;      // static against static
    if (ba && ba == bb) return false;  // parts of one body
    if ((!a->collider && ba->hollow) || (!b->collider && bb->hollow)) return false;
    int la = a->collider ? a->collider->layer : ba->layer;
    int lb = b->collider ? b->collider->layer : bb->layer;
    if (!LayersCollide(la, lb)) return false;
    bool trigA = a->collider && a->collider->trigger;
    bool trigB = b->collider && b->collider->trigger;
    if (trigA || trigB) return true;  // one side has a body (kinematic counts)
    // Two solids touch only when one of them is pushed around by the solver.
    bool dynA = !a->collider && !ba->kinematic;
    bool dynB = !b->collider && !bb->kinematic;
    // A kinematic body against a wall or another kinematic body gives false; a dynamic one against
    // either gives true.
    return dynA || dynB;
}

// Reads one row, which is enough because IgnoreLayerCollision writes both. With bit 5 set in row
// 3, layers 3 and 5 do not collide. A layer outside 0 to 31 collides with everything.
bool WorldImpl::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (ignoreMask_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("Physics: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                        "): layers are 0-31");
        return;
    }
    // Nothing changes if the matrix already says so, which spares the costly re-adding below.
    if (LayersCollide(a, b) == !ignore) return;
    auto set = [&](int x, int y) {
        if (ignore)
            ignoreMask_[static_cast<size_t>(x)] |= 1u << y;
        else
            ignoreMask_[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Existing broadphase pairs were admitted under the old matrix: find them again.
    for (auto& body : bodies_)
        if (body->inWorld && (body->layer == a || body->layer == b)) Readd(body->body.get());
    for (auto& c : colliders_)
        if (c->object && (c->layer == a || c->layer == b)) Readd(c->object.get());
}

void WorldImpl::SetGravity(const Vector3& g) {
    if (!IsFinite(g)) {
        Debug::LogWarning("Physics: non-finite gravity " + g.ToString() + " ignored");
        return;
    }
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bodies get their settings again so that they follow the new gravity at once.
    for (auto& b : bodies_)
        if (b->inWorld) ApplyBodySettings(b.get());
}

void WorldImpl::MarkSeen(const ColliderRecord* c) {
    watch_[c->index].stamp = c->component->transform()->changeStamp();
}

// Removing the object drops its broadphase pairs, and adding it makes Bullet find and filter them
// afresh. The activation state is carried over so a sleeping body does not wake just because a
// rule changed.
void WorldImpl::Readd(btRigidBody* body) {
    int state = body->getActivationState();
    world_->removeRigidBody(body);
    world_->addRigidBody(body);
    if (!body->isStaticObject() || body->isKinematicObject()) body->forceActivationState(state);
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------
void WorldImpl::AddCollider(Collider* c) {
    if (c->record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->component = c;
    rec->id = nextId_++;
    rec->index = colliders_.size();
    rec->layer = c->gameObject()->layer();
    rec->tag.collider = rec.get();
    c->record_ = rec.get();
    // Must be pushed together with the record, since both lists share one index. The all-ones
    // stamp marks a transform that has not been seen yet.
    watch_.push_back({c->gameObject(), ~0ull, rec->layer});
    colliders_.push_back(std::move(rec));
    buildPending_ = true;
}

void WorldImpl::RemoveCollider(Collider* c) {
    ColliderRecord* rec = c->record_;
    if (!rec) return;
    BodyRecord* owner = rec->owner;
    // Worked out before Unplace, so it describes how the collider was placed until now.
    bool wasSolid = rec->placed && owner && !rec->trigger;
    Unplace(rec);
    // The owner's compound still points at this collider's shape: rebuild it now.
    if (wasSolid && owner->body) RebuildBody(owner);
    c->record_ = nullptr;
    const size_t i = rec->index;
    // The same swap with the last entry as SwapRemove makes below, so both lists stay parallel. It
    // needs the index before the record is destroyed.
    std::swap(watch_[i], watch_.back());
    watch_.pop_back();
    SwapRemove(colliders_, rec);
}

void WorldImpl::ColliderChanged(Collider* c) {
    ColliderRecord* rec = c->record_;
    if (!rec) return;
    rec->shapeDirty = true;
    // Solids and triggers are kept in separate lists of their body, so a switch between them means
    // placing the collider again, not just a new shape.
    if (rec->trigger != c->isTrigger()) rec->needsResolve = true;
    buildPending_ = true;
}

void WorldImpl::AddBody(Rigidbody* rb) {
    if (rb->record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->component = rb;
    // Bodies and colliders draw from one counter, so an id is not shared between the two kinds.
    rec->id = nextId_++;
    rec->index = bodies_.size();
    rec->tag.body = rec.get();
    rec->kinematic = rb->isKinematic_;
    rec->layer = rb->gameObject()->layer();
    rb->record_ = rec.get();
    bodies_.push_back(std::move(rec));
    // Colliders below this object may now belong to it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->record_) c->record_->needsResolve = true;
    buildPending_ = true;
}

// Order matters: hooks are told first, the velocities are saved, the Bullet body leaves the world,
// and then its colliders are released. The record is destroyed near the end, so nothing may use it
// after that.
void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyRecord* b = rb->record_;
    if (!b) return;
    // A copy, so a hook may unregister itself while it is being told.
    std::vector<physics_ext::StepHook*> listeners = listeners_;
    for (physics_ext::StepHook* l : listeners) l->BodyRemoved(b->id);
    if (b->body) {
        // Keep the motion for a body that is enabled again.
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    // Copied because the body's own lists may change while its colliders are unplaced.
    std::vector<ColliderRecord*> members = b->solids;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRecord* c : members) {
        Unplace(c);
        c->needsResolve = true;  // static now, or part of a body further up
    }
    b->children.clear();
    rb->record_ = nullptr;
    SwapRemove(bodies_, b);
    buildPending_ = true;
}

void WorldImpl::BodyChanged(Rigidbody* rb) {
    if (BodyRecord* b = rb->record_) {
        b->dirty = true;
        buildPending_ = true;
    }
}

// Without a Bullet body yet, just the flag is stored. Otherwise the body loses its motion and
// pending forces before it is rebuilt, so no old velocity carries over into the new mode.
void WorldImpl::SetKinematic(Rigidbody* rb) {
    BodyRecord* b = rb->record_;
    if (!b) return;
    b->kinematic = rb->isKinematic_;
    if (b->body) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->clearForces();
        RebuildBody(b);  // flags, mass and broadphase pairs change together
    }
}

// Runs for each broadphase pair during the simulation step. A trigger pair is noted and gets no
// contact points, so the solver cannot push on it.
void WorldImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const ObjectTag* t0 = TagOf(o0);
    const ObjectTag* t1 = TagOf(o1);
    const bool trigger =
        (t0 && t0->collider && t0->collider->trigger) || (t1 && t1->collider && t1->collider->trigger);
    if (trigger) {
        // The downcast holds because the constructor gives the world this very dispatcher type.
        static_cast<Dispatcher&>(dispatcher).world.triggerCandidates_.push_back({o0, o1});
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A second registration of the same hook is ignored, so it runs once per step, in the order of
// first registration.
void WorldImpl::AddListener(physics_ext::StepHook* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void WorldImpl::RemoveListener(physics_ext::StepHook* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// ---------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------
void WorldImpl::Step(float dt) {
    if (stepping_) return;  // a callback asked for a step inside a step
    stepping_ = true;
    const auto start = std::chrono::steady_clock::now();
    if (dt != stepSeconds_) {
        stepSeconds_ = dt;  // damping is set per step length
        for (auto& b : bodies_)
            if (b->inWorld) ApplyBodySettings(b.get());
    }
    Sync();
    // Hooks may add or remove listeners while they run. The copy keeps the loop valid, the check
    // skips those removed meanwhile, and a hook added now first runs in the next step.
    std::vector<physics_ext::StepHook*> listeners = listeners_;
    auto stillListening = [this](physics_ext::StepHook* l) {
        return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
    };
    for (physics_ext::StepHook* l : listeners)
        if (stillListening(l)) l->BeforeStep(dt);
    ApplyForces();
    // Emptied just before the simulation, whose near callback fills it again for CollectTriggers.
    // The pointers in it are thus from this step.
    triggerCandidates_.clear();
    // One simulation step of exactly dt: the run is repeatable for a seed and frame time.
    world_->stepSimulation(dt, 0, dt);
    // This and the next call come before WriteBack, so the scene gets the poses as they stand
    // after both.
    BoundMassivePushes();
    StopFastBodiesAtSurfaces();
    WriteBack();
    for (physics_ext::StepHook* l : listeners)
        if (stillListening(l)) l->AfterStep(dt);
    tracker_.BeginStep();
    CollectContacts();
    CollectTriggers();
    tracker_.EndStep();
    ++steps_;
    // Callbacks run after the contact set is complete and the step is counted. The stepping flag
    // is still set, so a callback that calls Step returns at once.
    tracker_.Dispatch();
    // The time covers the whole step, including the hooks and the callbacks.
    lastStepMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stepping_ = false;
}

}  // namespace engine::detail
