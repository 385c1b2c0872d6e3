#pragma once
// A traffic car driven along lane Nodes: cruises, keeps its distance to what is
// ahead in its lane corridor (cars, walkers, the player's car whichever way it
// stands, customers and any other body), waits at WayControl stop lines while
// they say stop, and brakes with hazards when the player hits it. Held up by
// something that is not queueing traffic, it waits, sounds its horn, and goes
// around in the lane beside once that lane is clear. At the end of a lane it
// drives on to a lane the TrafficManager names (crossing the junction), or
// stops there when none is near. Spawned by the TrafficManager (or placed by
// tests); moves a kinematic body by its transform every Update, so the
// player's car can crash into it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Node;
class WayControl;
class Rigidbody;
class AudioSource;

// What a traffic vehicle is doing; bikes report EmptyOn once their rider is gone.
enum class TrafficStatus {
    Driving = 0,
    EmptyOn = 1,  // no one aboard: never moves again
    Waiting = 2,  // held by a stop line or by something ahead
    Hit = 3,      // braking after a knock from the player
};

class TrafficVehicle : public Component {
public:
    float cruiseSpeed = 11.0f;         // metres per second
    float acceleration = 3.0f;         // metres per second squared
    float brakeDeceleration = 8.0f;    // hardest normal braking, metres per second squared
    float comfortDeceleration = 4.0f;  // planned stops use this, metres per second squared
    float halfLength = 2.2f;           // from the origin to the bumper, metres
    float laneHalfWidth = 1.4f;        // sideways reach of the lane corridor, metres
    float followGap = 2.5f;            // bumper-to-bumper gap kept when queued, metres
    float lookAhead = 40.0f;           // how far ahead it looks, metres
    float resumeDelay = 3.0f;          // seconds stopped after a knock
    float knockSpeed = 10.0f;          // impacts above this throw the body free, metres per second
    float flippedDespawnDelay = 6.0f;  // seconds on its side or roof before it goes, seconds
    float hornDelay = 1.5f;            // seconds held up before it sounds its horn
    float goAroundDelay = 4.0f;        // seconds held up before it goes around, when it can
    float passingSpeed = 7.0f;         // top speed while going around, metres per second
    bool despawnAtEnd = false;         // destroy the object at the end of its lane
    TrafficStatus status = TrafficStatus::Driving;
    bool hazardLights = false;  // blinking after a knock (read by presentation)

    // Puts the vehicle on `from`, heading to its next node.
    void SetLane(Node* from);
    Node* targetNode() const;
    float speed() const { return speed_; }  // metres per second
    bool arrived() const { return arrived_; }
    bool wrecked() const { return wrecked_; }
    // Unit direction of travel on the ground plane (toward the target node).
    Vector3 heading() const;
    // Metres to the right of its lane it drives at (going around something).
    float laneShift() const { return shift_; }
    int hornsSounded() const { return horns_; }

    // Every enabled traffic vehicle, for lane spacing (valid until the next enable or disable).
    static const std::vector<TrafficVehicle*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

protected:
    // Called once when the player knocks this vehicle (bikes throw their rider).
    virtual void OnKnocked(float /*impactSpeed*/) {}

private:
    // What holds the car up in a corridor: the bumper gap to it and whether
    // it is something to go around (not traffic that is itself under way or queueing).
    struct Blocker {
        float gap = 1e9f;  // metres
        bool passable = false;
        Vector3 at;
    };
    float SpeedLimit();
    float SignalLimit() const;
    Blocker Nearest(float shift, float from, float to, float halfWidth = 0) const;  // 0: the lane corridor
    void ProbeBodies();
    void UpdatePassing(float dt, const Blocker& ahead, float limit);
    bool OtherLaneBeside(float& offset) const;
    float LaneLeft() const;
    void SoundHorn();
    float LimitForGap(float gap) const;
    void Advance(float distance);
    void UpdateWreck(float dt);
    void RefreshHeading();
    void RejoinLane();

    Ref<Node> target_;
    mutable Ref<WayControl> heldBy_;  // the stop line it decided to stop at
    Ref<Rigidbody> body_;
    Vector3 heading_ = Vector3::forward();
    Vector3 position_;       // world position after its last move, read by the cars behind
    Vector3 lanePos_;        // its point on the lane; the body stands shift_ metres to the right
    float shift_ = 0;        // metres right of the lane
    float shiftTarget_ = 0;  // where it is heading: 0 its own lane, else the lane beside
    float heldUp_ = 0;       // seconds stopped behind something it could go around
    float nextHorn_ = 0;     // seconds held up at which it sounds the horn next
    int horns_ = 0;
    float crossWait_ = 0;          // seconds stopped behind other traffic
    bool ignoreCrossing_ = false;  // stopped so long it no longer yields to crossing cars
    float probeTimer_ = 0;         // seconds to the next look for other bodies ahead
    std::vector<Vector3> bodies_;  // other bodies found ahead at the last look
    Ref<AudioSource> horn_;
    float speed_ = 0;
    float hitTimer_ = 0;  // seconds left standing after a knock
    float flippedTime_ = 0;
    float wreckTime_ = 0;
    bool arrived_ = false;
    bool wrecked_ = false;
};

}  // namespace engine
