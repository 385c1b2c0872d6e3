#pragma once
// The driving core of the autopilot: follows a route of lane waypoints the way
// a calm driver does (steers toward a point ahead on the route, slows for
// turns, hazards and red signals, and stops with the front of the car at the
// route's end). Turns what it sees into the three values a player's keys or
// pedals give: steering, the forward/back pedal axis and the handbrake. Pure
// computation; the autopilot feeds it the car's state and what lies ahead.
#include <vector>

#include "engine/core/Vector3.h"
#include "tools/autopilot/RoadRouter.h"

namespace autopilot {

struct CarView {
    engine::Vector3 position;         // the car's origin, metres
    engine::Vector3 forward;          // unit, horizontal
    float speed = 0;                  // signed forward speed, m/s
    float wheelbase = 2.6f;           // metres
    float steerLock = 35.0f;          // degrees at the wheels, at low speed
    float highSpeedSteering = 0.35f;  // fraction of the lock left at top speed
    float topSpeed = 25.0f;           // m/s
};

// What lies ahead this frame: metres to the nearest thing in the way, to a
// stop line the car must hold at, and to where it waits for traffic crossing
// or joining its way (all negative when there is none).
struct Hazards {
    float obstacle = -1;
    float stopLine = -1;
    float giveWay = -1;
};

// The player's inputs: "Horizontal", "Vertical" (forward +, brake/back -) and "Jump".
struct PedalInput {
    float steer = 0;
    float pedal = 0;
    float handbrake = 0;
};

class LaneDriver {
public:
    static constexpr float kBrake = 3.0f;  // m/s^2 planned deceleration for turns, hazards and the stop
    static constexpr float kGap = 4.0f;    // metres kept from the front bumper to the thing ahead
    static constexpr float kStopTolerance = 1.2f;  // metres: closer than this to the end counts as there

    void SetRoute(std::vector<Waypoint> route);
    void Clear() { route_.clear(); }
    bool hasRoute() const { return route_.size() >= 2; }
    const std::vector<Waypoint>& route() const { return route_; }

    PedalInput Step(const CarView& car, const Hazards& hazards);

    // Metres along the route from the car to its end (after the last Step).
    float remaining() const { return remaining_; }
    // Sideways distance from the route (after the last Step), metres.
    float offRoute() const { return offRoute_; }
    // The speed the driver is aiming for (after the last Step), m/s.
    float targetSpeed() const { return target_; }
    // Pulls out into the lane on the right (the oncoming one) for the next
    // `metres` of the route, to pass something standing in the car's lane.
    void Overtake(float metres);
    // Back into the car's own lane at once (something comes the other way).
    void EndOvertake() { overtakeUntil_ = -1; }
    bool overtaking() const { return s_ < overtakeUntil_; }
    // A point ahead on the route, `metres` past the car's place on it.
    engine::Vector3 PointAhead(float metres) const;
    // Where the car heads for at `metres` ahead: the route, or the passing lane while overtaking.
    engine::Vector3 SteerPoint(float metres) const;

private:
    void Progress(const engine::Vector3& p);

    std::vector<Waypoint> route_;
    std::vector<float> along_;  // metres from the start to each waypoint
    size_t segment_ = 0;        // the segment the car is on
    float s_ = 0;               // metres from the start to the car's place
    float remaining_ = 0, offRoute_ = 0, target_ = 0;
    float overtakeUntil_ = -1;  // route metres where the car is back in its own lane
};

}  // namespace autopilot
