#include "engine/traffic/TrafficVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/Node.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficManager.h"

namespace engine {
namespace {

std::vector<TrafficVehicle*> g_vehicles;

constexpr int kMaxLookAheadNodes = 12;
constexpr float kWalkerHalfLength = 0.4f;  // metres
constexpr float kPlayerHalfLength = 2.4f;  // metres
constexpr float kStopLineMargin = 0.5f;    // front bumper stops this short of the line, metres
constexpr float kWreckLifetime = 30.0f;    // a wreck that never settles (fell off the world) goes, seconds

Node* NodeOf(const Ref<Transform>& t) {
    Transform* tr = t.get();
    return tr ? tr->gameObject()->GetComponent<Node>() : nullptr;
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

const std::vector<TrafficVehicle*>& TrafficVehicle::All() { return g_vehicles; }

void TrafficVehicle::Awake() {
    if (gameObject()->CompareTag("Untagged")) gameObject()->SetTag("Vehicle");
    body_ = GetComponent<Rigidbody>();
    // A car meeting the taxi shoves it as one car meets another, never throws it.
    if (Rigidbody* body = body_.get()) body->SetPushesWithItsMass(true);
}

void TrafficVehicle::OnEnable() {
    RefreshHeading();
    g_vehicles.push_back(this);
}

void TrafficVehicle::OnDisable() { std::erase(g_vehicles, this); }

void TrafficVehicle::SetLane(Node* from) {
    arrived_ = false;
    target_ = from ? NodeOf(from->nextNode) : nullptr;
    if (!from) return;
    transform()->SetPosition(from->transform()->position());
    if (Node* next = target_.get()) {
        Vector3 d = Flat(next->transform()->position() - from->transform()->position());
        if (d.sqrMagnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(d));
    } else {
        arrived_ = true;
    }
    RefreshHeading();
}

Node* TrafficVehicle::targetNode() const { return target_.get(); }

Vector3 TrafficVehicle::heading() const { return heading_; }

void TrafficVehicle::RefreshHeading() {
    position_ = transform()->position();
    if (Node* t = target_.get()) {
        Vector3 d = Flat(t->transform()->position() - transform()->position());
        if (d.sqrMagnitude() > 0.01f) {
            heading_ = d.normalized();
            return;
        }
    }
    Vector3 f = Flat(transform()->forward());
    if (f.sqrMagnitude() > 1e-6f) heading_ = f.normalized();
}

// After a knock the car may stand beside or past the node it was heading for:
// it takes up its lane at the first node still ahead along the lane, rather
// than turning back across the road to one it has already passed.
void TrafficVehicle::RejoinLane() {
    const Vector3 lane = heading_;  // the lane's direction when it was knocked
    const Vector3 me = Flat(transform()->position());
    for (int i = 0; i < kMaxLookAheadNodes; ++i) {
        Node* node = target_.get();
        if (!node || Vector3::Dot(Flat(node->transform()->position()) - me, lane) > halfLength + 1.0f) break;
        target_ = NodeOf(node->nextNode);
    }
}

// Highest speed that still stops `gap` metres ahead at the comfortable rate.
float TrafficVehicle::LimitForGap(float gap) const {
    return gap <= 0 ? 0.0f : std::sqrt(2.0f * comfortDeceleration * gap);
}

// The nearest stop line ahead that says stop. A line too close to stop for at
// full braking is driven through, as a driver does on yellow; once the car
// brakes for a line it keeps to that decision.
float TrafficVehicle::SignalLimit() const {
    Node* node = target_.get();
    Vector3 from = transform()->position();
    float along = 0;
    for (int i = 0; node && i < kMaxLookAheadNodes && along < lookAhead; ++i) {
        Vector3 at = node->transform()->position();
        along += Vector3::Distance(Flat(from), Flat(at));
        from = at;
        if (WayControl* control = node->gameObject()->GetComponent<WayControl>(); control && control->stop) {
            float room = along - halfLength - kStopLineMargin;
            bool committed = heldBy_.get() == control;
            if (!committed && (room <= 0 || speed_ * speed_ > 2.0f * brakeDeceleration * room + 0.01f)) break;
            heldBy_ = control;
            return LimitForGap(room);
        }
        node = NodeOf(node->nextNode);
    }
    heldBy_.reset();
    return cruiseSpeed;
}

// Cars, walkers and the player in the lane corridor ahead.
float TrafficVehicle::TrafficLimit() const {
    const Vector3 me = transform()->position();
    const Vector3 fwd = heading();
    float limit = cruiseSpeed;
    auto consider = [&](const Vector3& at, float otherHalfLength) {
        Vector3 rel = Flat(at - me);
        float ahead = Vector3::Dot(rel, fwd);
        if (ahead <= 0 || ahead > lookAhead) return false;
        if ((rel - fwd * ahead).magnitude() > laneHalfWidth + otherHalfLength * 0.5f) return false;
        limit = std::min(limit, LimitForGap(ahead - halfLength - otherHalfLength - followGap));
        return true;
    };
    const float reach2 = (lookAhead + 5.0f) * (lookAhead + 5.0f);
    for (TrafficVehicle* other : g_vehicles) {
        if (other == this) continue;
        const Vector3 at = other->position_;
        if (Flat(at - me).sqrMagnitude() > reach2) continue;
        Vector3 otherFwd = other->heading_;
        float facing = Vector3::Dot(otherFwd, fwd);
        if (facing < -0.5f) continue;  // oncoming lane
        if (facing < 0.5f) {
            // Crossing paths: when each is in the other's way, the later one yields.
            Vector3 back = Flat(me - at);
            float theirAhead = Vector3::Dot(back, otherFwd);
            bool inTheirWay = theirAhead > 0 && theirAhead < other->lookAhead &&
                              (back - otherFwd * theirAhead).magnitude() < other->laneHalfWidth + halfLength * 0.5f;
            if (inTheirWay && sequence() < other->sequence()) continue;
        }
        consider(at, other->halfLength);
    }
    for (ThirdPersonCharacter* walker : ThirdPersonCharacter::All()) {
        Vector3 at = walker->transform()->position();
        if (Flat(at - me).sqrMagnitude() <= reach2) consider(at, kWalkerHalfLength);
    }
    if (TrafficManager* manager = TrafficManager::Instance().get(); manager && manager->hasPlayer())
        consider(manager->playerPosition(), kPlayerHalfLength);
    return limit;
}

float TrafficVehicle::SpeedLimit() const { return std::min({cruiseSpeed, SignalLimit(), TrafficLimit()}); }

void TrafficVehicle::Advance(float distance) {
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 dir = heading_;
    while (distance > 0) {
        Node* node = target_.get();
        if (!node) {
            arrived_ = true;
            speed_ = 0;
            break;
        }
        Vector3 at = node->transform()->position();
        float left = Vector3::Distance(pos, at);
        if (left > distance) {
            pos = pos + (at - pos) * (distance / left);
            break;
        }
        pos = at;
        distance -= left;
        Node* next = NodeOf(node->nextNode);
        if (!next)
            if (TrafficManager* manager = TrafficManager::Instance().get()) next = manager->NextLaneAfter(pos, dir);
        if (next) {
            Vector3 d = Flat(next->transform()->position() - at);
            if (d.sqrMagnitude() > 1e-6f) dir = d.normalized();
        }
        target_ = next;
    }
    if (Node* node = target_.get()) {
        Vector3 d = Flat(node->transform()->position() - pos);
        if (d.sqrMagnitude() > 0.04f) dir = d.normalized();
    }
    heading_ = dir;
    position_ = pos;
    // Turn smoothly toward the lane (about 180 degrees a second), so corners do not snap.
    Quaternion want = Quaternion::LookRotation(dir);
    t->SetPositionAndRotation(pos, Quaternion::RotateTowards(t->rotation(), want, 180.0f * Time::deltaTime()));
}

void TrafficVehicle::UpdateWreck(float dt) {
    wreckTime_ += dt;
    position_ = transform()->position();
    bool flipped = transform()->up().y < 0.5f;
    flippedTime_ = flipped ? flippedTime_ + dt : 0.0f;
    if (flippedTime_ >= flippedDespawnDelay || wreckTime_ >= kWreckLifetime) {
        Destroy(gameObject());
        return;
    }
    // Back on its wheels and settled: take up the lane again.
    Rigidbody* body = body_.get();
    bool settled = !body || body->velocity().magnitude() < 0.5f;
    if (!flipped && settled && wreckTime_ >= resumeDelay) {
        if (body) body->SetIsKinematic(true);
        Vector3 fwd = transform()->forward();
        transform()->SetRotation(Quaternion::LookRotation(Flat(fwd).sqrMagnitude() > 0.01f ? Flat(fwd) : heading()));
        RejoinLane();
        RefreshHeading();
        wrecked_ = false;
        hitTimer_ = 0;
        hazardLights = false;
        if (status != TrafficStatus::EmptyOn) status = TrafficStatus::Driving;
    }
}

void TrafficVehicle::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    if (wrecked_) {
        UpdateWreck(dt);
        return;
    }
    if (status == TrafficStatus::EmptyOn) {
        speed_ = 0;
        return;
    }
    if (hitTimer_ > 0) {
        hitTimer_ -= dt;
        speed_ = std::max(0.0f, speed_ - brakeDeceleration * 1.5f * dt);
        if (hitTimer_ <= 0) {
            hazardLights = false;
            if (status != TrafficStatus::EmptyOn) status = TrafficStatus::Driving;
        }
        Advance(speed_ * dt);
        return;
    }
    if (arrived_) {
        if (despawnAtEnd) Destroy(gameObject());
        return;
    }
    float limit = SpeedLimit();
    if (limit <= 0.01f && speed_ < brakeDeceleration * dt * 2) {
        speed_ = 0;  // something right ahead: stand still rather than creep
    } else {
        float rate = limit < speed_ ? brakeDeceleration : acceleration;
        speed_ = Mathf::MoveTowards(speed_, limit, rate * dt);
    }
    status = speed_ < 0.05f && limit < 0.5f ? TrafficStatus::Waiting : TrafficStatus::Driving;
    Advance(speed_ * dt);
}

void TrafficVehicle::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag("Player") || wrecked_) return;
    hazardLights = true;
    status = TrafficStatus::Hit;
    OnKnocked(collision.impactSpeed);
    hitTimer_ = resumeDelay;  // after the hook, which may hold the vehicle for good
    if (collision.impactSpeed > knockSpeed) {
        // A hard hit frees the body so the car can spin or roll over.
        if (Rigidbody* body = body_.get()) {
            body->SetIsKinematic(false);
            body->SetVelocity(heading() * speed_ + collision.relativeVelocity * -0.5f);
        }
        wrecked_ = true;
        wreckTime_ = 0;
        flippedTime_ = 0;
        speed_ = 0;
    }
}

}  // namespace engine
