// Bringing Bullet up to date with the scene: owners of colliders, shapes,
// bodies and transforms. See WorldImpl::Sync.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

// The limit applies to the squared distance, so positions less than a millionth of a unit apart
// count as equal. This absorbs rounding between Bullet's pose and the transform.
bool SamePosition(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-12f; }
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    // Component-wise, to notice turns of a ten-thousandth of a degree; q and -q are one rotation.
    auto close = [](const Quaternion& p, const Quaternion& q) {
        return std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) + std::fabs(p.w - q.w) <
               4e-6f;
    };
    return close(a, b) || close(a, Quaternion(-b.x, -b.y, -b.z, -b.w));
}

// Bullet's damping is a fraction lost per second; drag here is the rate in
// v' = v / (1 + drag * dt) per step, the usual game meaning.
float DampingOf(float drag, float dt) {
    // Bullet scales velocity by (1 - damping)^dt each step, and the formula below is solved for
    // that. With drag 1 and dt 0.02, damping is 1 - 1.02^-50, about 0.63, and 0.37^0.02 gives back
    // 1 / 1.02 per step. Without drag or a positive step there is no damping, which also avoids
    // dividing by zero.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// The first Build places new records so that SyncPoses works on current ones. SyncPoses may then
// find a reparented, rescaled or shifted collider and ask for a rebuild, which the second Build
// carries out before anyone uses the world.
void WorldImpl::Sync() {
    if (buildPending_) Build();
    SyncPoses();
    if (buildPending_) Build();
}

// With autoSync_ off, queries see the poses of the last sync, but pending structural changes are
// still built.
void WorldImpl::SyncForQuery() {
    if (autoSync_)
        Sync();
    else if (buildPending_)
        Build();
}

// The four stages depend on their order: placing a collider or replacing its shape marks the owner
// dirty, bodies are then rebuilt from finished shapes, and separate objects come last because they
// need both an owner and a shape.
void WorldImpl::Build() {
    buildPending_ = false;
    // The memo recognises a pair by its poses alone, so a changed shape at the same pose would
    // otherwise get the old answer.
    triggerMemo_.clear();
    // 1. Owners: each collider belongs to the nearest enabled body above it, or stands alone.
    for (auto& up : colliders_) {
        ColliderRecord* c = up.get();
        if (c->placed && !c->needsResolve) continue;
        c->needsResolve = false;
        BodyRecord* owner = FindOwner(c);
        bool trigger = c->component->isTrigger();
        if (!c->placed || owner != c->owner || trigger != c->trigger) {
            // Must run before c->trigger is updated, because Unplace uses the old value to choose
            // the list the collider is removed from.
            Unplace(c);
            c->trigger = trigger;
            // The layer as it is now: objects are often given theirs just after their collider.
            c->layer = watch_[c->index].layer = c->component->gameObject()->layer();
            Place(c, owner);
        }
        // Recorded even when the owner came out the same, or ChainChanged would keep reporting the
        // new parents as a change.
        RecordChain(c);
    }
    // 2. Shapes. Replaced shapes stay alive until every body that used them is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;
    for (auto& c : colliders_)
        if (c->shapeDirty) RebuildShape(c.get(), graveyard);
    // 3. Bodies.
    for (auto& b : bodies_)
        if (b->dirty) RebuildBody(b.get());
    // 4. Objects of static colliders and of triggers.
    for (auto& up : colliders_) {
        ColliderRecord* c = up.get();
        // Solids of a body get no object of their own, as they are children of its compound.
        // Colliders whose shape could not be built are skipped.
        if (c->placed && (!c->owner || c->trigger) && !c->object && c->shape) CreateObject(c);
    }
}

// The search starts on the collider's own object and climbs to the root. A Rigidbody without a
// record is passed over, so one further up can still become the owner.
BodyRecord* WorldImpl::FindOwner(const ColliderRecord* c) const {
    for (const Transform* t = c->component->transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->record_) return rb->record_;
    return nullptr;
}

// Compares the present ancestors with those RecordChain stored. With [A, B] stored, [A, C] and [A,
// B, C] fail inside the loop, and [A] fails the length test at the end because 1 is not 2. Stored
// pointers are compared but not followed.
bool WorldImpl::ChainChanged(const ColliderRecord* c) const {
    size_t i = 0;
    for (const Transform* t = c->component->transform()->parent(); t; t = t->parent(), ++i)
        if (i >= c->chain.size() || c->chain[i] != t) return true;
    return i != c->chain.size();
}

void WorldImpl::RecordChain(ColliderRecord* c) {
    c->chain.clear();
    for (const Transform* t = c->component->transform()->parent(); t; t = t->parent()) c->chain.push_back(t);
}

// The collider must be unplaced beforehand, since nothing here guards against listing it twice. A
// solid makes the body dirty because its compound changes, while a trigger gets a separate object
// and leaves the body alone.
void WorldImpl::Place(ColliderRecord* c, BodyRecord* owner) {
    c->owner = owner;
    c->tag.body = owner;
    c->placed = true;
    if (!owner) return;
    if (c->trigger) {
        owner->triggers.push_back(c);
    } else {
        owner->solids.push_back(c);
        owner->dirty = true;
    }
}

// Undoes Place and does nothing for a collider that is not placed. The owner's list is chosen by
// c->trigger, which must still hold the value it had when the collider was placed.
void WorldImpl::Unplace(ColliderRecord* c) {
    if (!c->placed) return;
    if (c->object) {
        // The world keeps a plain pointer to the object, so it has to be removed there before it
        // is destroyed.
        world_->removeRigidBody(c->object.get());
        c->object.reset();
    }
    if (BodyRecord* b = c->owner) {
        auto& list = c->trigger ? b->triggers : b->solids;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        if (!c->trigger) {
            b->dirty = true;
            buildPending_ = true;
        }
    }
    c->owner = nullptr;
    c->tag.body = nullptr;
    c->childIndex = -1;
    c->placed = false;
}

// Takes a fresh description and scale from the component. The scale is kept so that SyncPoses can
// notice a later change.
void WorldImpl::RebuildShape(ColliderRecord* c, std::vector<std::unique_ptr<btCollisionShape>>& graveyard) {
    c->shapeDirty = false;
    c->desc = c->component->Describe();
    c->scale = c->component->transform()->lossyScale();
    BuiltShape built = BuildShape(c->desc, c->scale);
    if (c->object) {
        world_->removeRigidBody(c->object.get());
        c->object.reset();  // recreated around the new shape
    }
    // The owner's compound still points at the old shape until RebuildBody replaces it, so the
    // shape is handed to the caller instead of being freed here.
    if (c->ownedShape) graveyard.push_back(std::move(c->ownedShape));
    c->ownedShape = std::move(built.owned);
    c->shape = built.shape;
    c->shapeOffset = built.offset;
    c->volume = built.volume;
    c->concave = built.concave;
    // `warned` limits this to one message per collider, however often the shape is rebuilt.
    if (!c->shape && !c->warned) {
        c->warned = true;
        Debug::LogWarning("Physics: collider on '" + c->component->name() +
                          "' takes no part: " + built.problem);
    }
    if (c->owner && !c->trigger) c->owner->dirty = true;
}

// Gives the collider's pose in the body's axes but in world units, as the body's scale is not
// divided out. For an unrotated body at (10, 0, 0), a collider at (10, 1, 2) gets position (0, 1,
// 2).
void WorldImpl::LocalPose(const ColliderRecord* c, const BodyRecord* b, Vector3& pos, Quaternion& rot) const {
    const Transform* bt = b->component->transform();
    const Transform* ct = c->component->transform();
    Quaternion inv = Quaternion::Inverse(bt->rotation());
    pos = inv * (ct->position() - bt->position());
    rot = (inv * ct->rotation()).normalized();
}

// Rebuilds compound, mass and settings, and takes the pose from the transform. The btRigidBody
// itself is kept once created, so a dynamic body's velocities survive a rebuild.
void WorldImpl::RebuildBody(BodyRecord* b) {
    b->dirty = false;
    Rigidbody* rb = b->component;
    Transform* t = rb->transform();
    const Vector3 objPos = t->position();
    const Quaternion objRot = t->rotation();
    if (b->inWorld) {
        // The body leaves the world while its shape and flags change, and adding it again at the
        // end lets Bullet set up its pairs anew.
        world_->removeRigidBody(b->body.get());
        b->inWorld = false;
    }

    // The compound: every usable solid collider, placed relative to the centre of mass.
    struct Part {
        ColliderRecord* c;
        Vector3 center;
    };
    std::vector<Part> parts;
    float volume = 0;
    Vector3 weighted;
    b->children.clear();
    for (ColliderRecord* c : b->solids) {
        // -1 marks a solid that is not in the compound, and SyncPoses skips such parts.
        c->childIndex = -1;
        if (!c->shape) continue;
        if (c->concave) {
            if (!c->warned) {
                c->warned = true;
                Debug::LogWarning("Physics: MeshCollider on '" + c->component->name() +
                                  "' is concave and cannot move with a body; mark it convex");
            }
            continue;
        }
        LocalPose(c, b, c->localPos, c->localRot);
        MarkSeen(c);
        Vector3 center = c->localPos + c->localRot * c->shapeOffset;
        parts.push_back({c, center});
        volume += c->volume;
        // Centres weighted by volume: volume 1 at x = 0 and volume 3 at x = 2 put the centre of
        // mass at 6 / 4 = 1.5. If no part has volume, the first part's centre is used, and without
        // parts the body's own origin.
        weighted += center * c->volume;
    }
    if (rb->comFixed_)
        b->com = rb->com_;
    else if (volume > 0)
        b->com = weighted / volume;
    else
        b->com = parts.empty() ? Vector3::zero() : parts.front().center;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (const Part& p : parts) {
        // Read before the child is added, so it is the index the child is about to get. `children`
        // grows in the same order and can be looked up by that index.
        p.c->childIndex = compound->getNumChildShapes();
        // Bullet puts a body's origin at its centre of mass, so the parts are shifted back by
        // `com`. WriteBack and Teleport apply the matching offset to the pose.
        compound->addChildShape(btTransform(ToBt(p.c->localRot), ToBt(p.center - b->com)), p.c->shape);
        b->children.push_back(p.c);
    }
    b->hollow = parts.empty();
    btCollisionShape* shape = b->hollow ? static_cast<btCollisionShape*>(hollowShape_.get()) : compound.get();

    const float mass = b->kinematic ? 0.0f : rb->mass_;
    btVector3 inertia(0, 0, 0);
    if (!b->kinematic) {
        if (b->hollow) {
            // For a solid ball this is 2/5 * m * r^2, which with r = 0.5 comes to 0.1 * m. An
            // empty compound could not supply a usable inertia.
            float i = 0.1f * mass;  // a solid ball of half a metre
            inertia = btVector3(i, i, i);
        } else {
            compound->calculateLocalInertia(mass, inertia);
        }
    }
    if (!b->body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(&b->tag);
        // The component's velocities are used just this once, at creation. Afterwards the Bullet
        // body holds the current ones.
        if (!b->kinematic) {
            b->body->setLinearVelocity(ToBt(rb->velocity_));
            b->body->setAngularVelocity(ToBt(rb->angularVelocity_));
        }
    } else {
        b->body->setCollisionShape(shape);
        b->body->setMassProps(mass, inertia);
    }
    b->compound = std::move(compound);  // the old compound goes; the body is out of the world

    int flags = b->body->getCollisionFlags();
    flags = b->kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                         : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // This flag makes Bullet offer the body's new contacts to the contact-added callback, the hook
    // that ContactAdded is written for.
    flags = b->kinematic && rb->pushesWithMass_ ? (flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK)
                                                : (flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b->body->setCollisionFlags(flags);
    if (b->kinematic) {
        // A body that has just turned kinematic must not keep the speed it had as a dynamic one.
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Needs the new compound, the hollow flag and the mass in place, and has to come before
    // addRigidBody, which looks at the gravity flag.
    ApplyBodySettings(b);
    b->body->setCenterOfMassTransform(btTransform(ToBt(objRot), ToBt(objPos + objRot * b->com)));
    b->body->updateInertiaTensor();
    // Remembers the pose and stamp the body was built from, so that the next SyncPoses does not
    // take them for a move made by code.
    b->writtenPos = objPos;
    b->writtenRot = objRot;
    b->stamp = t->changeStamp();
    b->layer = rb->gameObject()->layer();
    world_->addRigidBody(b->body.get());
    b->body->forceActivationState(DISABLE_DEACTIVATION);  // sleeping bodies would stop trigger stays
    b->inWorld = true;
}

// Damping depends on the step length and gravity on the mass, so these settings hold for the
// values present at the time of the call.
void WorldImpl::ApplyBodySettings(BodyRecord* b) {
    Rigidbody* rb = b->component;
    btRigidBody* body = b->body.get();
    body->setDamping(DampingOf(rb->drag_, stepSeconds_), DampingOf(rb->angularDrag_, stepSeconds_));
    int flags = body->getFlags();
    if (rb->useGravity_ && !b->kinematic) {
        body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(gravity_));
    } else {
        // Setting gravity to zero is not enough: without the flag, addRigidBody would give the
        // body the world's gravity again.
        body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    using C = RigidbodyConstraints;
    // Bullet multiplies motion on each axis by these factors, so 0 freezes an axis and 1 leaves it
    // free.
    auto free = [&](C f) { return HasFlag(rb->constraints_, f) ? 0.0f : 1.0f; };
    body->setLinearFactor(
        btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    body->setAngularFactor(
        btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    if (rb->continuous_ && !b->hollow) {
        // Bullet sweeps only convex bodies, and every body here is a compound:
        // the world sweeps them itself after the step (StopFastBodiesAtSurfaces)
        // with these two settings.
        btVector3 lo, hi;
        b->compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        // For a 2 x 1 x 4 box the half-extents are 1, 0.5 and 2. The smallest, 0.5, gives a motion
        // threshold of 0.25 and a sphere radius of 0.3, the cap applying because 0.8 * 0.5 is 0.4.
        float smallest = std::min({ext.x(), ext.y(), ext.z()});
        body->setCcdMotionThreshold(smallest * 0.5f);
        body->setCcdSweptSphereRadius(std::min(smallest * 0.8f, 0.3f));
    } else {
        // StopFastBodiesAtSurfaces skips bodies whose threshold is zero.
        body->setCcdMotionThreshold(0);
    }
}

// Mass 0 keeps the simulation from moving the object. A collider without an owner stays static,
// and a body's trigger is carried along by PoseObject.
void WorldImpl::CreateObject(ColliderRecord* c) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->shape, btVector3(0, 0, 0));
    c->object = std::make_unique<btRigidBody>(info);
    int flags = c->object->getCollisionFlags();
    if (c->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c->owner) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;  // follows its body
    c->object->setCollisionFlags(flags);
    c->object->setUserPointer(&c->tag);
    // Posed before it is added, so that it enters the broadphase at its real place.
    PoseObject(c);
    world_->addRigidBody(c->object.get());
    if (c->owner) c->object->forceActivationState(DISABLE_DEACTIVATION);
    MarkSeen(c);
}

void WorldImpl::PoseObject(ColliderRecord* c) {
    const Transform* t = c->component->transform();
    const Quaternion q = t->rotation();
    const btTransform tr(ToBt(q), ToBt(t->position() + q * c->shapeOffset));
    c->object->setWorldTransform(tr);
    // Both poses are set so that Bullet sees no motion between them and derives no velocity from
    // the jump.
    c->object->setInterpolationWorldTransform(tr);
    // The handle is null until the object has been added. After that the box must be refreshed, or
    // pairs and queries would go by the old place.
    if (c->object->getBroadphaseHandle()) world_->updateSingleAabb(c->object.get());
}

// `pos` and `rot` are the object's pose, and the centre of mass offset is added here. The
// transform is not touched: WriteBack brings it into line after the step.
void WorldImpl::Teleport(BodyRecord* b, const Vector3& pos, const Quaternion& rot) {
    const btTransform tr(ToBt(rot), ToBt(pos + rot * b->com));
    b->body->setWorldTransform(tr);
    // A kinematic body keeps its previous pose here, so the step sees how far it moved.
    if (!b->kinematic) b->body->setInterpolationWorldTransform(tr);
    if (b->body->getBroadphaseHandle()) world_->updateSingleAabb(b->body.get());
    b->writtenPos = pos;
    b->writtenRot = rot;
}

void WorldImpl::SyncPoses() {
    for (auto& up : bodies_) {
        BodyRecord* b = up.get();
        if (!b->inWorld) continue;
        Rigidbody* rb = b->component;
        Transform* t = rb->transform();
        if (int layer = rb->gameObject()->layer(); layer != b->layer) {
            b->layer = layer;
            Readd(b->body.get());
        }
        // A requested move takes precedence over the transform, which supplies just the half that
        // was not requested. The request is used up here, so it acts once.
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            Vector3 p = rb->hasMovePosition_ ? rb->movePosition_ : t->position();
            Quaternion q = rb->hasMoveRotation_ ? rb->moveRotation_ : t->rotation();
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            Teleport(b, p, q);
            // Lets WriteBack copy the new pose to the transform, which it otherwise skips for
            // kinematic bodies.
            b->movedKinematic = b->kinematic;
            b->stamp = t->changeStamp();
            continue;
        }
        b->movedKinematic = false;
        const unsigned long long stamp = t->changeStamp();
        if (stamp == b->stamp) continue;
        b->stamp = stamp;
        // Moved from code (or carried by a parent) since physics last wrote it: teleport.
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        // A new stamp does not prove a new pose, as the same values may have been written again.
        // Comparing with the last written pose avoids a needless teleport, which would reset
        // interpolation.
        if (!SamePosition(p, b->writtenPos) || !SameRotation(q, b->writtenRot)) Teleport(b, p, q);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        // watch_ runs parallel to colliders_, index for index, so untouched colliders are passed
        // over without opening their records.
        Watch& w = watch_[i];
        const int layer = w.object->layer();
        const unsigned long long stamp = w.object->transform()->changeStamp();
        if (layer == w.layer && stamp == w.stamp) continue;  // the common case: untouched
        ColliderRecord* c = colliders_[i].get();
        if (!c->placed) continue;  // Build places it and takes its pose
        if (layer != w.layer) {
            w.layer = c->layer = layer;
            if (c->object) Readd(c->object.get());
        }
        if (stamp == w.stamp) continue;
        // Taken before the checks below, which may leave early: by then the change is noted in a
        // dirty flag and need not be found again.
        w.stamp = stamp;
        const Transform* t = w.object->transform();
        if (ChainChanged(c)) {  // reparented: the owner may differ
            c->needsResolve = true;
            buildPending_ = true;
            continue;
        }
        if (!(t->lossyScale() == c->scale)) {
            c->shapeDirty = true;
            buildPending_ = true;
            continue;
        }
        // A solid's stamp also changes when its whole body is moved, so its pose is compared
        // within the body, where such a move makes no difference.
        if (c->owner && !c->trigger) {
            // On the body's own object (a walker's capsule, a car's box) it cannot move within the body.
            if (c->childIndex < 0 || t == c->owner->component->transform()) continue;
            Vector3 p;
            Quaternion q;
            LocalPose(c, c->owner, p, q);
            if (!SamePosition(p, c->localPos) || !SameRotation(q, c->localRot)) {
                c->owner->dirty = true;  // a part moved within its body
                buildPending_ = true;
            }
        } else if (c->object) {
            // Static colliders and triggers have their own object, so a move needs no rebuild.
            PoseObject(c);
        }
    }
}

}  // namespace engine::detail
