#pragma once
// The Bullet side of PhysicsWorld: one btDiscreteDynamicsWorld, the records of
// every registered body and collider, the pair filter (layer matrix, body
// rules), the sync of scene changes into Bullet, the step, the write-back and
// the queries. Created and owned by PhysicsWorld; components reach it through
// PhysicsWorld::Current().
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsExtension.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Records.h"

namespace engine::detail {

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // The world of the current PhysicsWorld, or null.
    static WorldImpl* Current();

    // --- registration (from the components' OnEnable/OnDisable) ---
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);  // shape or trigger flag changed
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);   // mass, damping, gravity, constraints or centre of mass
    void SetKinematic(Rigidbody* rb);  // takes the component's flag at once, from rest
    void AddListener(physics_ext::StepHook* l);
    void RemoveListener(physics_ext::StepHook* l);

    static ColliderRecord* RecordOf(const Collider* c);
    static BodyRecord* RecordOf(const Rigidbody* rb);

    // --- the step ---
    void Step(float dt);
    // Brings Bullet up to date with the scene: new and removed colliders, owners,
    // shapes, body settings, moved transforms. Runs before every step.
    void Sync();
    // What a query needs: new and removed colliders (and everything with autoSync).
    void SyncForQuery();
    bool autoSync() const { return autoSync_; }
    void SetAutoSync(bool on) { autoSync_ = on; }

    // --- queries ---
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f,
                 RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance,
                                       const QueryFilter& f);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                    const QueryFilter& f, RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& f);

    // --- settings ---
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool LayersCollide(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);

    // --- internals shared with the filter, the queries and the extensions ---
    btDiscreteDynamicsWorld& world() { return *world_; }
    static const ObjectTag* TagOf(const btCollisionObject* o);
    // The collider a Bullet object and compound child index stand for (null if none).
    static ColliderRecord* ColliderAt(const ObjectTag* tag, int childIndex);
    bool ShouldPair(const ObjectTag* a, const ObjectTag* b) const;
    float stepSeconds() const { return stepSeconds_; }

    unsigned long long steps() const { return steps_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    const ContactTracker& tracker() const { return tracker_; }
    double lastStepMs() const { return lastStepMs_; }

private:
    // Sync phases (WorldSync.cpp).
    void Build();
    void SyncPoses();
    BodyRecord* FindOwner(const ColliderRecord* c) const;
    bool ChainChanged(const ColliderRecord* c) const;
    void RecordChain(ColliderRecord* c);
    void Place(ColliderRecord* c, BodyRecord* owner);
    void Unplace(ColliderRecord* c);
    void RebuildShape(ColliderRecord* c, std::vector<std::unique_ptr<btCollisionShape>>& graveyard);
    void RebuildBody(BodyRecord* b);
    void CreateObject(ColliderRecord* c);
    void PoseObject(ColliderRecord* c);
    void LocalPose(const ColliderRecord* c, const BodyRecord* b, Vector3& pos, Quaternion& rot) const;
    void Teleport(BodyRecord* b, const Vector3& pos, const Quaternion& rot);
    void ApplyBodySettings(BodyRecord* b);
    void Readd(btRigidBody* body);
    // The collider's transform as seen now, so the scan skips it until it moves again.
    void MarkSeen(const ColliderRecord* c);

    // Step phases (WorldStep.cpp).
    void ApplyForces();
    void WriteBack();
    void BoundMassivePushes();
    void StopFastBodiesAtSurfaces();
    void CollectContacts();
    void CollectTriggers();
    // Bullet's broadphase pair visitor: trigger pairs are set aside for
    // CollectTriggers, everything else gets Bullet's contacts.
    // Bullet's new-contact hook: contacts of kinematic bodies that push with
    // their mass never press the other body down (see BoundMassivePushes).
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    // The dispatcher, knowing its world, so the near callback can reach it.
    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, WorldImpl& w)
            : btCollisionDispatcher(config), world(w) {}
        WorldImpl& world;
    };
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSphereShape> hollowShape_;      // stand-in shape of bodies without solid colliders
    std::unique_ptr<btDiscreteDynamicsWorld> world_;  // after everything it uses, so it goes first

    // What the per-step scan reads for each collider, packed so that a scene of
    // thousands of static colliders costs one pass over a small array.
    struct Watch {
        const GameObject* object;
        unsigned long long stamp;  // transform change stamp last seen
        int layer;
    };
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<Watch> watch_;  // parallel to colliders_
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<physics_ext::StepHook*> listeners_;  // extensions that simulate inside the step
    bool buildPending_ = false;
    uint64_t nextId_ = 1;

    std::array<uint32_t, 32> ignoreMask_{};  // bit b of [a]: layers a and b do not interact
    Vector3 gravity_{0, -9.81f, 0};
    float stepSeconds_ = 0.02f;

    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggerCandidates_;
    // Trigger pairs of two plain colliders, one a triangle mesh, whose test is
    // the slow one: the answer at the poses of the last test, reused while neither
    // object moves. Forgotten when the pair ends and whenever Build runs
    // (shapes may have been replaced).
    struct TriggerMemo {
        btTransform pose0, pose1;
        bool overlaps = false;
        unsigned long long step = 0;  // last step the pair was a candidate
    };
    std::map<std::pair<uint64_t, uint64_t>, TriggerMemo> triggerMemo_;  // by the colliders' ids
    ContactTracker tracker_;
    unsigned long long steps_ = 0;
    double lastStepMs_ = 0;
    bool stepping_ = false;
    bool autoSync_ = false;
};

}  // namespace engine::detail
