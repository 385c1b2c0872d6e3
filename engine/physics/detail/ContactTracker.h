#pragma once
// Turns the overlaps and contacts the world found in one step into callbacks:
// trigger enter (once), stay (every step the pair overlaps, the enter step
// included) and exit (once, only while both sides are still registered and
// alive), and collision enter. A side of a pair is a collider, except that the
// solid colliders of one body count as that body: a car of several boxes in a
// trigger is one pair, reported with its first overlapping collider. Pairs are
// keyed by registration ids, so a collider or body that is disabled,
// deactivated or destroyed drops out silently and one that is re-enabled
// inside a trigger enters again. Everything is collected during the step and
// delivered after it, in pair order, on the main thread.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

struct ColliderRecord;

struct PairKey {
    uint64_t lo = 0, hi = 0;  // the two sides' registration ids, smaller first
    bool operator==(const PairKey& o) const { return lo == o.lo && hi == o.hi; }
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

// One contact point, as seen from the first collider handed to NoteContact.
struct ContactSample {
    Vector3 point;
    Vector3 normal;  // from the second collider toward the first
    float separation = 0;
};

class ContactTracker {
public:
    void BeginStep();
    // A trigger pair overlapping in this step (either order; repeats are merged).
    void NoteTrigger(ColliderRecord* a, ColliderRecord* b);
    // A contact point between two solid colliders. A point that is only near
    // (`touching` false) keeps an existing pair alive without starting one.
    // `velocity` is a's velocity minus b's at the point, before the step.
    void NoteContact(ColliderRecord* a, ColliderRecord* b, bool touching, const ContactSample& sample,
                     const Vector3& velocity);
    // Compares with the previous step and queues the callbacks.
    void EndStep();
    // Delivers the queued callbacks. Safe when a callback destroys or deactivates objects.
    void Dispatch();
    void Clear();

    size_t triggerPairCount() const { return triggers_.size(); }
    size_t contactPairCount() const { return contacts_.size(); }

private:
    struct Side {
        Ref<Collider> collider;  // reported to the other side
        uint64_t colliderId = 0;
        Ref<Rigidbody> body;  // set when the side is a body's solid colliders
        uint64_t bodyId = 0;
        uint64_t id() const { return bodyId ? bodyId : colliderId; }
    };
    struct Pair {
        PairKey key;
        Side a, b;  // a holds the smaller id
    };
    struct NotedTrigger {
        PairKey key;
        ColliderRecord* a;  // the side with the smaller id
        ColliderRecord* b;
    };
    struct NotedContact {
        PairKey key;
        ColliderRecord* a;  // the side with the smaller id
        ColliderRecord* b;
        bool touching;
        ContactSample sample;  // oriented for a
        Vector3 velocity;      // a minus b
    };
    struct ContactPair {
        PairKey key;
        Side a, b;
        bool touching = false;
        Vector3 relativeVelocity;  // a minus b, at the first touching point
        std::vector<ContactSample> samples;
    };
    enum class Kind { Enter, Stay, Exit };
    struct TriggerEvent {
        Kind kind;
        size_t pair;  // index into triggers_ (Enter, Stay) or lastTriggers_ (Exit)
    };

    static uint64_t SideId(const ColliderRecord* r);
    static Side SideOf(ColliderRecord* r);
    static bool Alive(const Side& s);  // still registered under the same id, not being destroyed
    void DeliverTrigger(Kind kind, const Side& self, const Side& other);
    void DeliverCollision(const ContactPair& pair, bool sideA);

    std::vector<NotedTrigger> notedTriggers_;
    std::vector<NotedContact> notedContacts_;
    std::vector<Pair> triggers_, lastTriggers_;  // sorted by key
    std::vector<ContactPair> contacts_;          // sorted by key
    std::vector<PairKey> lastContacts_;          // sorted
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<size_t> collisionEvents_;  // indices into contacts_
};

}  // namespace engine::detail
