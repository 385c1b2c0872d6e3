#include "engine/traffic/TrafficVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Find.h"
#include "engine/core/FramePhases.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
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
constexpr float kPlayerHalfWidth = 1.0f;   // metres
constexpr float kBodyRadius = 0.5f;        // other bodies found ahead count this wide, metres
constexpr float kProbePeriod = 0.2f;       // seconds between looks for other bodies ahead
constexpr float kProbeReach = 20.0f;       // metres ahead of the car that the look covers
constexpr float kProbeRadius = 1.1f;       // metres; the spheres stand clear of the road
constexpr float kProbeHeight = 1.3f;       // metres above the car's origin
constexpr float kHeldGap = 2.0f;  // a blocker this close (bumper gap past the follow gap) holds it up, metres
constexpr float kCreepGap = 0.3f;          // bumper gap kept to what it pulls out around, metres
constexpr float kBodyHalfWidth = 1.1f;     // its own half width and a little, while pulling out, metres
constexpr float kPassClearBehind = 12.0f;  // the lane beside must be clear this far behind, metres
constexpr float kPassClearAhead = 90.0f;   // and this far ahead, metres
constexpr float kReturnClear = 8.0f;       // its own lane clear this far past its nose takes it back, metres
constexpr float kPassRoom = 25.0f;         // lane left past the blocker needed to go around, metres
constexpr float kShiftPerMetre = 1.0f;     // sideways metres per metre driven while changing lanes
constexpr float kCrawlShift = 0.6f;        // sideways metres per second at a crawl, nose turned out
constexpr float kGridlockWait =
    12.0f;  // seconds stopped behind traffic before it stops yielding to crossing cars
constexpr float kHornRepeat = 5.0f;      // seconds between horns while held up
constexpr float kHornReach = 60.0f;      // metres from the player at which a horn fades out
constexpr float kStopLineMargin = 0.5f;  // front bumper stops this short of the line, metres
constexpr float kWreckLifetime = 30.0f;  // a wreck that never settles (fell off the world) goes, seconds

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// Right of a ground-plane direction (Y up, left-handed).
Vector3 RightOf(const Vector3& fwd) { return {fwd.z, 0, -fwd.x}; }

// An obstacle's outline on the ground: a rectangle about its centre.
struct Footprint {
    Vector3 centre;
    Vector3 fwd;  // unit, on the ground plane
    float halfLength, halfWidth;
};

// The footprint's reach along `axis` from `origin`.
void Extent(const Footprint& f, const Vector3& origin, const Vector3& axis, float& lo, float& hi) {
    const float c = Vector3::Dot(Flat(f.centre - origin), axis);
    const float r = std::fabs(Vector3::Dot(f.fwd, axis)) * f.halfLength +
                    std::fabs(Vector3::Dot(RightOf(f.fwd), axis)) * f.halfWidth;
    lo = c - r;
    hi = c + r;
}

// Where the walkers stand this frame, read once for every car's look ahead
// (each car looks a few times a frame, and a walker's pose sits behind two
// indirections).
const std::vector<Vector3>& WalkerPositions() {
    static unsigned long long frame = ~0ull;
    static std::vector<Vector3> at;
    if (frame != Time::frameCount()) {
        frame = Time::frameCount();
        at.clear();
        for (ThirdPersonCharacter* walker : ThirdPersonCharacter::All())
            at.push_back(walker->transform()->position());
    }
    return at;
}

Vector3 GroundForward(const Transform* t) {
    Vector3 f = Flat(t->forward());
    return f.sqrMagnitude() > 1e-6f ? f.normalized() : Vector3::forward();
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
    probeTimer_ = kProbePeriod * static_cast<float>(sequence() % 10) / 10.0f;  // spread the looks over frames
    g_vehicles.push_back(this);
}

void TrafficVehicle::OnDisable() { std::erase(g_vehicles, this); }

void TrafficVehicle::SetLane(Node* from) {
    arrived_ = false;
    target_ = from ? from->next() : nullptr;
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
    position_ = lanePos_ = transform()->position();
    shift_ = shiftTarget_ = 0;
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
        target_ = node->next();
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
        if (WayControl* control = node->control(); control && control->stop) {
            float room = along - halfLength - kStopLineMargin;
            bool committed = heldBy_.get() == control;
            if (!committed && (room <= 0 || speed_ * speed_ > 2.0f * brakeDeceleration * room + 0.01f)) break;
            heldBy_ = control;
            return LimitForGap(room);
        }
        node = node->next();
    }
    heldBy_.reset();
    return cruiseSpeed;
}

// The nearest thing in the corridor of a car standing `shift` metres right of
// its lane point, reaching from `from` to `to` metres along its heading: other
// traffic in its lane (oncoming traffic too when either is out of its lane),
// walkers, the player's car by its outline, and the other bodies the last look
// found.
TrafficVehicle::Blocker TrafficVehicle::Nearest(float shift, float from, float to, float halfWidth) const {
    if (halfWidth <= 0) halfWidth = laneHalfWidth;
    const Vector3 fwd = heading_;
    const Vector3 right = RightOf(fwd);
    const Vector3 me = lanePos_ + right * shift;
    Blocker best;
    auto consider = [&](const Footprint& f, bool passable) {
        float a0, a1, l0, l1;
        Extent(f, me, right, l0, l1);
        if (l1 <= -halfWidth || l0 >= halfWidth) return;
        Extent(f, me, fwd, a0, a1);
        if (a1 <= from || a0 >= to) return;
        const float gap = a0 - halfLength - followGap;
        if (gap < best.gap) best = {gap, passable, f.centre};
    };
    const float reach = std::max(std::fabs(from), to) + 5.0f;
    const float reach2 = reach * reach;
    for (TrafficVehicle* other : g_vehicles) {
        if (other == this) continue;
        const Vector3 at = other->position_;
        if (Flat(at - me).sqrMagnitude() > reach2) continue;
        Vector3 otherFwd = other->heading_;
        float facing = Vector3::Dot(otherFwd, fwd);
        const bool outOfLane = shift != 0 || other->shift_ != 0 || other->shiftTarget_ != 0;
        if (facing < -0.5f && !outOfLane) continue;  // oncoming lane
        if (facing >= -0.5f && facing < 0.5f) {
            // Crossing paths: when each is in the other's way (by the same outline
            // test each uses for what is ahead), the later one yields. Held up
            // by crossing traffic for long (a junction locked all round), it goes.
            if (ignoreCrossing_) continue;
            float t0, t1, s0, s1;
            const Footprint mine{me, GroundForward(transform()), halfLength, 0.9f};
            Extent(mine, at, RightOf(otherFwd), s0, s1);
            Extent(mine, at, otherFwd, t0, t1);
            const bool inTheirWay =
                s1 > -other->laneHalfWidth && s0 < other->laneHalfWidth && t1 > 0 && t0 < other->lookAhead;
            if (inTheirWay && sequence() < other->sequence()) continue;
        }
        // Traffic that is under way or queueing is waited for; a wreck or a dropped bike is gone around.
        const bool stuck =
            other->wrecked_ || other->status == TrafficStatus::Hit || other->status == TrafficStatus::EmptyOn;
        const bool bike = other->halfLength < 1.5f;
        consider({at, GroundForward(other->transform()), other->halfLength, bike ? 0.4f : 0.9f}, stuck);
    }
    for (const Vector3& at : WalkerPositions())
        if (Flat(at - me).sqrMagnitude() <= reach2)
            consider({at, fwd, kWalkerHalfLength, kWalkerHalfLength}, true);
    if (TrafficManager* manager = TrafficManager::Instance().get(); manager && manager->hasPlayer()) {
        const Transform* player = manager->player()->transform();
        consider({player->position(), GroundForward(player), kPlayerHalfLength, kPlayerHalfWidth}, true);
    }
    for (const Vector3& at : bodies_) consider({at, fwd, kBodyRadius, kBodyRadius}, true);
    return best;
}

// Bodies ahead that are none of the above (customers, thrown riders, loose
// bodies), looked for a few times a second with spheres along the lane that
// stand clear of the road.
void TrafficVehicle::ProbeBodies() {
    bodies_.clear();
    QueryFilter filter;
    filter.ignoreBody = body_.get();
    TrafficManager* manager = TrafficManager::Instance().get();
    const GameObject* player = manager ? manager->player() : nullptr;
    const Vector3 me = position_ + Vector3(0, kProbeHeight, 0);
    // As far as it needs to stop from its speed, and a little more.
    const float reach =
        std::min(kProbeReach, halfLength + followGap + 4.0f + speed_ * speed_ / (2.0f * comfortDeceleration));
    for (float d = halfLength + kProbeRadius; d < reach + kProbeRadius; d += 2.0f * kProbeRadius) {
        for (Collider* c : Physics::OverlapSphere(me + heading_ * d, kProbeRadius, filter)) {
            Rigidbody* rb = c->attachedRigidbody();
            if (!rb) continue;  // the street itself
            GameObject* go = rb->gameObject();
            if (go == gameObject() || go == player || go->GetComponent<TrafficVehicle>()) continue;
            if (ThirdPersonCharacter* w = go->GetComponent<ThirdPersonCharacter>();
                w && w->isActiveAndEnabled())
                continue;
            const Vector3 at = go->transform()->position();
            if (std::find(bodies_.begin(), bodies_.end(), at) == bodies_.end()) bodies_.push_back(at);
        }
    }
}

float TrafficVehicle::SpeedLimit() {
    const float signal = SignalLimit();
    Blocker ahead = Nearest(shift_, 0, lookAhead);
    float gap = ahead.gap;
    if (shiftTarget_ != shift_) {
        // Changing lanes: creep past what it pulls out around, its own body's
        // width clear of it, and mind the lane it moves into.
        gap = Nearest(shift_, 0, lookAhead, kBodyHalfWidth).gap + followGap - kCreepGap;
        gap = std::min(gap, Nearest(shiftTarget_, 0, lookAhead).gap);
    }
    float limit = std::min({cruiseSpeed, signal, LimitForGap(gap)});
    if (shift_ != 0 || shiftTarget_ != 0) limit = std::min(limit, passingSpeed);
    // A car that has stood for long with crossing traffic in its way stops yielding to it until it is moving
    // again.
    if (speed_ > 2.0f) {
        crossWait_ = 0;
        ignoreCrossing_ = false;
    } else if (speed_ < 0.05f && !ahead.passable && ahead.gap < kHeldGap && LimitForGap(ahead.gap) < signal) {
        crossWait_ += Time::deltaTime();
        ignoreCrossing_ = ignoreCrossing_ || crossWait_ >= kGridlockWait;
    }
    UpdatePassing(Time::deltaTime(), ahead, signal);
    return limit;
}

// Metres of lane left before it ends (a junction), looking a few nodes ahead.
float TrafficVehicle::LaneLeft() const {
    Vector3 from = lanePos_;
    float along = 0;
    Node* node = target_.get();
    for (int i = 0; node && i < kMaxLookAheadNodes; ++i) {
        Vector3 at = node->transform()->position();
        along += Vector3::Distance(Flat(from), Flat(at));
        from = at;
        if (!node->nextNode) return along;
        node = node->next();
    }
    return node ? 1e9f : along;
}

// The lane beside it running the other way, to its right: its distance, metres.
bool TrafficVehicle::OtherLaneBeside(float& offset) const {
    const Vector3 right = RightOf(heading_);
    bool found = false;
    // The manager's lane graph; a car on lanes of its own (no manager, or one
    // that knows no lanes) looks at every node in the scene.
    TrafficManager* manager = TrafficManager::Instance().get();
    const bool graph = manager && manager->laneNodeCount() > 0;
    std::vector<TrafficManager::LaneSegment> own;
    if (!graph)
        for (Node* n : FindObjectsOfType<Node>())
            if (Node* next = n->next())
                own.push_back({Flat(n->transform()->position()), Flat(next->transform()->position())});
    for (const TrafficManager::LaneSegment& lane : graph ? manager->laneSegments() : own) {
        const Vector3 a = lane.from, b = lane.to;
        const Vector3 ab = b - a;
        const float len = ab.magnitude();
        if (len < 0.5f || Vector3::Dot(ab / len, heading_) > -0.8f) continue;
        const float t = Mathf::Clamp(Vector3::Dot(Flat(lanePos_) - a, ab / len), 0.0f, len);
        const Vector3 rel = a + ab * (t / len) - Flat(lanePos_);
        const float side = Vector3::Dot(rel, right);
        if (std::fabs(Vector3::Dot(rel, heading_)) > 2.0f || side < 3.0f || side > 8.0f) continue;
        if (!found || side < offset) offset = side;
        found = true;
    }
    return found;
}

// Held up by something it may go around: horn, then out into the lane beside
// once that lane is clear from behind it to well past the blocker; back into
// its own lane once that is clear beside and ahead of it.
void TrafficVehicle::UpdatePassing(float dt, const Blocker& ahead, float signal) {
    if (shiftTarget_ != 0) {
        if (Nearest(0, -(halfLength + 3.0f), halfLength + kReturnClear).gap > 1e8f) shiftTarget_ = 0;
        return;
    }
    if (shift_ != 0) return;  // still coming back
    const bool held =
        speed_ < 0.05f && ahead.passable && ahead.gap < kHeldGap && LimitForGap(ahead.gap) < signal;
    if (!held) {
        heldUp_ = 0;
        nextHorn_ = hornDelay;
        return;
    }
    heldUp_ += dt;
    if (heldUp_ >= nextHorn_) {
        SoundHorn();
        nextHorn_ += kHornRepeat;
    }
    if (heldUp_ < goAroundDelay) return;
    float offset = 0;
    const float blockerAhead = Vector3::Dot(Flat(ahead.at - lanePos_), heading_);
    if (LaneLeft() < blockerAhead + kPassRoom || !OtherLaneBeside(offset)) return;
    if (Nearest(offset, -kPassClearBehind, kPassClearAhead).gap > 1e8f) shiftTarget_ = offset;
}

void TrafficVehicle::SoundHorn() {
    ++horns_;
    AudioSource* source = horn_.get();
    if (!source) {
        source = gameObject()->AddComponent<AudioSource>();
        source->clip = ClipLibrary::Get("horn");
        horn_ = source;
    }
    float volume = 0.6f;
    if (TrafficManager* manager = TrafficManager::Instance().get(); manager && manager->hasPlayer())
        volume *= Mathf::Clamp01(1.0f - Vector3::Distance(position_, manager->playerPosition()) / kHornReach);
    source->volume = volume;
    if (volume > 0.01f) source->Play();
}

void TrafficVehicle::Advance(float distance) {
    Transform* t = transform();
    Vector3 pos = lanePos_;
    Vector3 dir = heading_;
    const float shiftBefore = shift_;
    if (shift_ != shiftTarget_)
        shift_ = Mathf::MoveTowards(shift_, shiftTarget_,
                                    std::max(distance * kShiftPerMetre, kCrawlShift * Time::deltaTime()));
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
        Node* next = node->next();
        if (!next)
            if (TrafficManager* manager = TrafficManager::Instance().get())
                next = manager->NextLaneAfter(pos, dir);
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
    lanePos_ = pos;
    position_ = pos + RightOf(dir) * shift_;
    // Turn smoothly toward the lane (about 180 degrees a second), so corners do not snap;
    // a lane change points the nose the way it drifts.
    Vector3 facing = dir;
    if (shift_ != shiftBefore)
        facing = (dir * std::max(distance, std::fabs(shift_ - shiftBefore)) +
                  RightOf(dir) * (shift_ - shiftBefore))
                     .normalized();
    Quaternion want = Quaternion::LookRotation(facing);
    t->SetPositionAndRotation(position_,
                              Quaternion::RotateTowards(t->rotation(), want, 180.0f * Time::deltaTime()));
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
        transform()->SetRotation(
            Quaternion::LookRotation(Flat(fwd).sqrMagnitude() > 0.01f ? Flat(fwd) : heading()));
        RejoinLane();
        RefreshHeading();
        wrecked_ = false;
        hitTimer_ = 0;
        hazardLights = false;
        if (status != TrafficStatus::EmptyOn) status = TrafficStatus::Driving;
    }
}

void TrafficVehicle::Update() {
    FramePhases::Scope phase(Phase::Traffic);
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
    if ((probeTimer_ -= dt) <= 0) {
        probeTimer_ = kProbePeriod;
        ProbeBodies();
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
