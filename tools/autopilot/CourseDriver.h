#pragma once
// Drives the level car along a course's driving line: steers for a point a
// little ahead on the line, holds each point's target speed (braking early
// enough for the next slower point), holds the nitro where the line says,
// stops in the passenger's pick-up spot until the passenger is aboard, and
// stops in the final spot. Pure computation: the caller feeds it the car's
// state every frame and applies what it returns (to the vehicle's controls, or
// to the player's axes and nitro button in the level scene).
#include <vector>

#include "content/levels/Course.h"
#include "engine/core/Vector3.h"

namespace autopilot {

struct CourseCarState {
    engine::Vector3 position;  // the car's origin, metres
    engine::Vector3 forward;   // unit
    float speed = 0;           // signed forward speed, m/s
    float wheelbase = 2.65f;   // metres
    float steerLock = 35.0f;   // degrees at the wheels
    float topSpeed = 25.0f;    // m/s the car can reach (the parking limit in parking courses)
    bool passengerAboard = false;
};

struct CourseDriveInput {
    float steer = 0;  // -1 .. 1
    float pedal = 0;  // -1 full brake/back .. 1 full throttle
    float handbrake = 0;
    bool nitro = false;
};

class CourseDriver {
public:
    static constexpr float kBrake = 3.0f;       // m/s^2 planned deceleration
    static constexpr float kStopRadius = 0.9f;  // metres: this close to a stop point counts as there

    explicit CourseDriver(std::vector<content::CourseLinePoint> line);

    CourseDriveInput Step(const CourseCarState& car, float dt);
    // After the car was put back (a checkpoint reset): carry on from the line
    // point nearest behind where it stands now.
    void Resync(const engine::Vector3& position);

    bool waitingForPassenger() const { return waiting_; }
    bool parked() const { return parked_; }
    size_t target() const { return next_; }  // the line point driven for
    float targetSpeed() const { return targetSpeed_; }

private:
    float SpeedFor(const CourseCarState& car) const;
    engine::Vector3 Aim(const CourseCarState& car, float lookAhead) const;

    std::vector<content::CourseLinePoint> line_;
    size_t next_ = 1;  // the point being approached; 0 is the start
    bool waiting_ = false, parked_ = false;
    float targetSpeed_ = 0;
};

}  // namespace autopilot
