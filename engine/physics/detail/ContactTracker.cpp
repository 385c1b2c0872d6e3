/*
 * Turns the overlaps and contact points noted during a step into trigger and collision callbacks.
 * BeginStep moves the current pairs to the previous lists, the Note calls collect raw reports,
 * EndStep sorts and groups them and compares them with the previous step, and Dispatch delivers
 * the resulting events. Pairs are matched by ids in sorted order, and that order is what the
 * comparisons rely on. Callbacks can remove objects, so the sides are checked again during
 * delivery.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePhases.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

// Limits the points passed on with one collision, not the number of pairs.
constexpr size_t kMaxContactsPerPair = 4;

// Calls `hook` on every enabled component of `go` that `wants` it, guarding
// each call; stops early once `keepGoing` says the event no longer applies.
template <class Hook, class Keep>
void Send(GameObject* go, const char* hookName, Hook&& hook, Keep&& keepGoing,
          bool (*wants)(const Component*) = nullptr) {
    Ref<GameObject> guard(go);
    Engine* current = Engine::TryCurrent();
    std::optional<detail::EngineAccess> engine;
    if (current) engine.emplace(*current);
    Scene* saved = engine ? engine->callbackScene() : nullptr;
    if (engine) engine->SetCallbackScene(go->scene());
    // Indexed, with the size read afresh on each pass, because a hook may add components or
    // destroy the object.
    for (size_t i = 0; guard && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (wants && !wants(c)) continue;
        // A pair that has ended stops the whole loop, whereas a disabled component below is merely
        // skipped.
        if (!keepGoing()) break;
        if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
        // An exception is logged and the loop goes on, so one failing hook does not keep the event
        // from the other components.
        try {
            hook(c);
        } catch (const std::exception& e) {
            Debug::LogError(c->TypeName() + "." + hookName + " on '" + go->name() + "': " + e.what());
        } catch (...) {
            Debug::LogError(c->TypeName() + "." + hookName + " on '" + go->name() + "': unknown exception");
        }
    }
    // Puts back the scene that was set before, so a caller that is itself inside a callback keeps
    // its own.
    if (engine) engine->SetCallbackScene(saved);
}

bool ListensToStays(const GameObject* go) {
    for (const auto& c : go->components())
        if (c->hasTriggerStay() && c->isActiveAndEnabled() && !c->destroyPending()) return true;
    return false;
}

// The object of the collider and, when different, the object of its body.
void Targets(Collider* c, GameObject*& own, GameObject*& body) {
    own = c->gameObject();
    body = nullptr;
    // Triggers are not excluded here as they are in SideId: a trigger on a child object also
    // reports to the object of its body.
    if (ColliderRecord* r = WorldImpl::RecordOf(c); r && r->owner && r->owner->component) {
        GameObject* b = r->owner->component->gameObject();
        if (b != own) body = b;
    }
}

}  // namespace

uint64_t ContactTracker::SideId(const ColliderRecord* r) {
    // The solid colliders of a body share the body's id, so a compound counts as one side however
    // many of its parts touch. Triggers and colliders without a body stand for themselves. Both
    // kinds of id meet in one key, so a body and a collider must not have the same number.
    return !r->trigger && r->owner ? r->owner->id : r->id;
}

ContactTracker::Side ContactTracker::SideOf(ColliderRecord* r) {
    Side s{Ref<Collider>(r->component), r->id, nullptr, 0};
    // For a trigger bodyId stays 0, which tells Alive to leave the body out of its check.
    if (!r->trigger && r->owner) {
        s.body = r->owner->component;
        s.bodyId = r->owner->id;
    }
    return s;
}

bool ContactTracker::Alive(const Side& s) {
    Collider* c = s.collider.get();
    if (!c) return false;
    ColliderRecord* r = WorldImpl::RecordOf(c);
    // Comparing ids catches a collider that was unregistered and registered again since the pair
    // was recorded: the pointer is the same but the record is another.
    if (!r || r->id != s.colliderId || c->destroyPending() || c->gameObject()->destroyPending()) return false;
    if (!s.bodyId) return true;
    Rigidbody* rb = s.body.get();
    BodyRecord* b = WorldImpl::RecordOf(rb);
    return b && b->id == s.bodyId && !rb->destroyPending() && !rb->gameObject()->destroyPending();
}

void ContactTracker::Clear() {
    notedTriggers_.clear();
    notedContacts_.clear();
    triggers_.clear();
    lastTriggers_.clear();
    contacts_.clear();
    lastContacts_.clear();
    triggerEvents_.clear();
    collisionEvents_.clear();
}

void ContactTracker::BeginStep() {
    // The swapped-in list is still in key order from the last EndStep, as the merge there
    // requires.
    lastTriggers_.swap(triggers_);
    triggers_.clear();
    lastContacts_.clear();
    // Keys are enough for contacts: no event is sent when one ends, so the old sides are not
    // needed.
    for (const ContactPair& p : contacts_) lastContacts_.push_back(p.key);
    contacts_.clear();
    notedTriggers_.clear();
    notedContacts_.clear();
    triggerEvents_.clear();
    collisionEvents_.clear();
}

void ContactTracker::NoteTrigger(ColliderRecord* a, ColliderRecord* b) {
    uint64_t ia = SideId(a), ib = SideId(b);
    // Equal ids mean two solid colliders of one body, or a collider with itself; neither makes a
    // pair.
    if (ia == ib) return;
    // Ordering the ids makes reports of (9, 4) and (4, 9) share the key (4, 9).
    if (ia > ib) {
        std::swap(a, b);
        std::swap(ia, ib);
    }
    notedTriggers_.push_back({PairKey{ia, ib}, a, b});
}

void ContactTracker::NoteContact(ColliderRecord* a, ColliderRecord* b, bool touching,
                                 const ContactSample& sample, const Vector3& velocity) {
    uint64_t ia = SideId(a), ib = SideId(b);
    if (ia == ib) return;
    NotedContact n{ia < ib ? PairKey{ia, ib} : PairKey{ib, ia}, a, b, touching, sample, velocity};
    if (ia > ib) {  // keep the smaller id first, seen from its side
        std::swap(n.a, n.b);
        // With ids 7 and 3 the key is (3, 7), and a normal of (0, 1, 0) is stored as (0, -1, 0).
        n.sample.normal = -n.sample.normal;
        n.velocity = -n.velocity;
    }
    notedContacts_.push_back(n);
}

void ContactTracker::EndStep() {
    // Triggers: this step's pairs, each once, in key order; a body is reported
    // with its overlapping collider of the lowest compound index.
    std::sort(notedTriggers_.begin(), notedTriggers_.end(), [](const NotedTrigger& x, const NotedTrigger& y) {
        if (!(x.key == y.key)) return x.key < y.key;
        if (x.a->childIndex != y.a->childIndex) return x.a->childIndex < y.a->childIndex;
        return x.b->childIndex < y.b->childIndex;
    });
    for (size_t i = 0; i < notedTriggers_.size(); ++i) {
        const NotedTrigger& n = notedTriggers_[i];
        // Equal keys are adjacent after the sort, so the first is kept and the rest are repeats
        // from other colliders of the same body.
        if (i > 0 && notedTriggers_[i - 1].key == n.key) continue;
        triggers_.push_back({n.key, SideOf(n.a), SideOf(n.b)});
    }
    // Enter for pairs new this step, stay for every pair, exit for pairs that ended.
    size_t j = 0;
    for (size_t i = 0; i < triggers_.size(); ++i) {
        while (j < lastTriggers_.size() && lastTriggers_[j].key < triggers_[i].key) ++j;
        // Both lists are sorted, so j moves forward only and the comparison takes one pass. With
        // (1,2) and (3,4) before and (3,4) and (5,6) now, (5,6) enters, both current pairs stay
        // and (1,2) exits.
        bool existed = j < lastTriggers_.size() && lastTriggers_[j].key == triggers_[i].key;
        if (!existed) triggerEvents_.push_back({Kind::Enter, i});
    }
    // A pair gets its first stay in the same step as its enter; queuing the kinds one after
    // another puts all enters before the stays, and those before the exits.
    for (size_t i = 0; i < triggers_.size(); ++i) triggerEvents_.push_back({Kind::Stay, i});
    j = 0;
    for (size_t i = 0; i < lastTriggers_.size(); ++i) {
        while (j < triggers_.size() && triggers_[j].key < lastTriggers_[i].key) ++j;
        bool continues = j < triggers_.size() && triggers_[j].key == lastTriggers_[i].key;
        // The index refers to lastTriggers_ here, unlike for the other two kinds, and Dispatch
        // picks the list by kind.
        if (!continues) triggerEvents_.push_back({Kind::Exit, i});
    }

    // Contacts: group points per pair; a pair lives on while near if it touched before.
    std::stable_sort(notedContacts_.begin(), notedContacts_.end(),
                     [](const NotedContact& x, const NotedContact& y) {
                         if (!(x.key == y.key)) return x.key < y.key;
                         return x.touching && !y.touching;  // touching points first: they name the colliders
                     });
    for (size_t i = 0; i < notedContacts_.size();) {
        size_t end = i;
        while (end < notedContacts_.size() && notedContacts_[end].key == notedContacts_[i].key) ++end;
        ContactPair pair;
        pair.key = notedContacts_[i].key;
        for (size_t k = i; k < end; ++k) {
            const NotedContact& n = notedContacts_[k];
            // The first touching point supplies the impact velocity; a pair that is merely near
            // keeps the default.
            if (n.touching && !pair.touching) pair.relativeVelocity = n.velocity;
            pair.touching = pair.touching || n.touching;
        }
        bool existed = std::binary_search(lastContacts_.begin(), lastContacts_.end(), pair.key);
        // Nearness alone does not start a pair but keeps one going. Touching, near, touching over
        // three steps gives a single enter; if the middle step reported nothing, the third would
        // enter again.
        if (pair.touching || existed) {
            // Near points are used just when none touches, so a touching pair is described by its
            // real contacts alone.
            for (size_t k = i; k < end && pair.samples.size() < kMaxContactsPerPair; ++k)
                if (notedContacts_[k].touching || !pair.touching)
                    pair.samples.push_back(notedContacts_[k].sample);
            pair.a = SideOf(notedContacts_[i].a);
            pair.b = SideOf(notedContacts_[i].b);
            // The size before the push is the index that the pair is about to get.
            if (pair.touching && !existed) collisionEvents_.push_back(contacts_.size());
            contacts_.push_back(std::move(pair));
        }
        i = end;
    }
    notedTriggers_.clear();
    notedContacts_.clear();
}

void ContactTracker::Dispatch() {
    if (triggerEvents_.empty() && collisionEvents_.empty()) return;
    // The components' callbacks, not the physics step: one scope for them all,
    // as a clock read per callback would cost about as much as most callbacks.
    FramePhases::Scope phase(Phase::Gameplay);
    // Copies: a callback may run a query, but never a step, so the lists stay put.
    for (const TriggerEvent& e : triggerEvents_) {
        const Pair& p = e.kind == Kind::Exit ? lastTriggers_[e.pair] : triggers_[e.pair];
        // Exits only while both sides are still there: none for a disabled, deactivated or destroyed side.
        if (!Alive(p.a) || !Alive(p.b)) continue;
        DeliverTrigger(e.kind, p.a, p.b);
        // The first delivery may have removed either side, which is why DeliverTrigger checks both
        // again on entry.
        DeliverTrigger(e.kind, p.b, p.a);
    }
    for (size_t index : collisionEvents_) {
        if (index >= contacts_.size()) continue;
        const ContactPair& p = contacts_[index];
        if (!Alive(p.a) || !Alive(p.b)) continue;
        DeliverCollision(p, true);
        DeliverCollision(p, false);
    }
    triggerEvents_.clear();
    collisionEvents_.clear();
}

void ContactTracker::DeliverTrigger(Kind kind, const Side& self, const Side& other) {
    auto keep = [&] { return Alive(self) && Alive(other); };
    if (!keep()) return;
    Collider* otherCollider = other.collider.get();
    GameObject* own;
    GameObject* body;
    Targets(self.collider.get(), own, body);
    // A stay, every step for every pair, that no component here listens to.
    if (kind == Kind::Stay && !ListensToStays(own) && !(body && ListensToStays(body))) return;
    // Hooks on the collider's own object may destroy the body's object, so it is held by a
    // reference that can be tested afterwards.
    Ref<GameObject> bodyRef(body);
    auto send = [&](GameObject* go) {
        switch (kind) {
            case Kind::Enter:
                Send(
                    go, "OnTriggerEnter", [&](Component* c) { c->OnTriggerEnter(otherCollider); }, keep);
                break;
            case Kind::Stay:
                // Every step for every pair: only components with a stay hook of their own.
                Send(
                    go, "OnTriggerStay", [&](Component* c) { c->OnTriggerStay(otherCollider); }, keep,
                    [](const Component* c) { return c->hasTriggerStay(); });
                break;
            case Kind::Exit:
                Send(
                    go, "OnTriggerExit", [&](Component* c) { c->OnTriggerExit(otherCollider); }, keep);
                break;
        }
    };
    send(own);
    if (bodyRef && keep()) send(bodyRef.get());
}

void ContactTracker::DeliverCollision(const ContactPair& pair, bool sideA) {
    const Side& self = sideA ? pair.a : pair.b;
    const Side& other = sideA ? pair.b : pair.a;
    auto keep = [&] { return Alive(self) && Alive(other); };
    if (!keep()) return;
    Collider* selfCollider = self.collider.get();
    Collider* otherCollider = other.collider.get();
    // Samples and velocity are stored as seen from side a, so side b receives them reversed.
    const float sign = sideA ? 1.0f : -1.0f;

    Collision col;
    col.collider = otherCollider;
    ColliderRecord* otherRecord = WorldImpl::RecordOf(otherCollider);
    col.rigidbody = otherRecord && otherRecord->owner ? otherRecord->owner->component : nullptr;
    // The object reported is that of the other side's body; static geometry has none and gives the
    // collider's own object.
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : otherCollider->gameObject();
    col.relativeVelocity = pair.relativeVelocity * sign;
    col.impactSpeed = col.relativeVelocity.magnitude();
    for (const ContactSample& s : pair.samples)
        col.contacts.push_back({s.point, s.normal * sign, s.separation, selfCollider, otherCollider});
    if (!col.contacts.empty())
        col.normalSpeed = std::max(0.0f, -Vector3::Dot(col.relativeVelocity, col.contacts.front().normal));

    GameObject* own;
    GameObject* body;
    Targets(selfCollider, own, body);
    Ref<GameObject> bodyRef(body);
    Send(
        own, "OnCollisionEnter", [&](Component* c) { c->OnCollisionEnter(col); }, keep);
    // When collider and body sit on the same object, Targets leaves body null, so its components
    // are not called twice.
    if (bodyRef && keep())
        Send(
            bodyRef.get(), "OnCollisionEnter", [&](Component* c) { c->OnCollisionEnter(col); }, keep);
}

}  // namespace engine::detail
