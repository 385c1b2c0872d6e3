#include "tools/autopilot/CourseDriver.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

using content::CourseLinePoint;
using content::LineAction;
using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.2957795f;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

float FlatDistance(const Vector3& a, const Vector3& b) { return Flat(b - a).magnitude(); }

bool Stops(LineAction a) { return a == LineAction::StopForPassenger || a == LineAction::Park; }

}  // namespace

CourseDriver::CourseDriver(std::vector<CourseLinePoint> line) : line_(std::move(line)) {
    next_ = line_.size() > 1 ? 1 : 0;
}

void CourseDriver::Resync(const Vector3& position) {
    if (line_.size() < 2) return;
    // The segment nearest the car (on the ground plan, and by height so a
    // spiral's lower turn is not taken for its upper one); drive for its end.
    float best = 1e30f;
    size_t bestNext = next_;
    for (size_t i = 0; i + 1 < line_.size(); ++i) {
        const Vector3 a = line_[i].position, b = line_[i + 1].position;
        const Vector3 ab = b - a;
        const float len2 = Vector3::Dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(Vector3::Dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = Vector3::Distance(position, a + ab * t);
        if (d < best) {
            best = d;
            bestNext = i + 1;
        }
    }
    next_ = bestNext;
    waiting_ = false;
    parked_ = false;
}

Vector3 CourseDriver::Aim(const CourseCarState& car, float lookAhead) const {
    // A point `lookAhead` metres on along the line from the car's place on its current segment.
    const Vector3 a = line_[next_ - 1].position, b = line_[next_].position;
    const Vector3 ab = Flat(b - a);
    const float len = ab.magnitude();
    float t = len > 0 ? Vector3::Dot(Flat(car.position - a), ab) / (len * len) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float left = lookAhead;
    Vector3 p = Flat(a) + ab * t;
    float room = len * (1 - t);
    size_t i = next_;
    while (left > room) {
        left -= room;
        p = Flat(line_[i].position);
        if (Stops(line_[i].action) || i + 1 >= line_.size()) return p;  // never aim past a stop
        room = FlatDistance(line_[i].position, line_[i + 1].position);
        const Vector3 dir = Flat(line_[i + 1].position - line_[i].position);
        if (room <= 0) {
            ++i;
            continue;
        }
        if (left <= room) return p + dir.normalized() * left;
        ++i;
    }
    return p + (len > 0 ? ab / len : Vector3::zero()) * left;
}

float CourseDriver::SpeedFor(const CourseCarState& car) const {
    // What every point ahead still allows at the planned braking rate, within the car's reach.
    // Between points the car keeps to the speed of the point it drives for (the
    // one before it, when that is a stop), and brakes in time for every later one.
    const float cruise =
        Stops(line_[next_].action) ? std::max(2.0f, line_[next_ - 1].speed) : line_[next_].speed;
    float target = std::min(cruise, car.topSpeed);
    float d = FlatDistance(car.position, line_[next_].position);
    for (size_t i = next_; i < line_.size(); ++i) {
        if (i > next_) d += FlatDistance(line_[i - 1].position, line_[i].position);
        if (d > 150) break;
        const float v = Stops(line_[i].action) ? 0.0f : line_[i].speed;
        const float room = std::max(0.0f, d - (Stops(line_[i].action) ? 0.2f : 0.0f));
        target = std::min(target, std::sqrt(v * v + 2.0f * kBrake * room));
        if (Stops(line_[i].action)) break;
    }
    return target;
}

CourseDriveInput CourseDriver::Step(const CourseCarState& car, float dt) {
    (void)dt;
    CourseDriveInput in;
    if (line_.size() < 2 || parked_) {
        in.handbrake = 1;
        return in;
    }
    // Arrival: within reach of the point, or past it along the segment.
    for (int guard = 0; guard < 4 && next_ < line_.size(); ++guard) {
        const CourseLinePoint& p = line_[next_];
        const Vector3 a = line_[next_ - 1].position;
        const Vector3 seg = Flat(p.position - a);
        const bool past = Vector3::Dot(Flat(car.position - p.position), seg) > 0;
        const float dist = FlatDistance(car.position, p.position);
        if (Stops(p.action)) {
            const bool there = dist < kStopRadius || (past && dist < 2.0f);
            if (!there) break;
            if (p.action == LineAction::Park) {
                if (std::fabs(car.speed) < 0.3f) parked_ = true;
                in.handbrake = 1;
                in.pedal = car.speed > 0.3f ? -1.0f : 0.0f;
                return in;
            }
            if (!car.passengerAboard) {
                waiting_ = true;
                in.handbrake = 1;
                in.pedal = car.speed > 0.3f ? -1.0f : 0.0f;
                return in;
            }
            waiting_ = false;
            if (next_ + 1 < line_.size()) ++next_;
            continue;
        }
        if (dist < 2.5f || past) {
            if (next_ + 1 < line_.size()) {
                ++next_;
                continue;
            }
        }
        break;
    }

    const float v = car.speed, av = std::fabs(v);
    // Steering: the arc through a point a little ahead on the line.
    const float look = std::clamp(3.5f + 0.3f * av, 4.0f, 12.0f);
    const Vector3 fwd = Flat(car.forward).normalized();
    const Vector3 right{fwd.z, 0, -fwd.x};
    const Vector3 aim = Aim(car, look) - Flat(car.position);
    const float alpha = std::atan2(Vector3::Dot(aim, right), Vector3::Dot(aim, fwd));
    const float dist = std::max(1.0f, aim.magnitude());
    const float wheel = std::atan(2.0f * car.wheelbase * std::sin(alpha) / dist) * kRadToDeg;
    in.steer = std::clamp(car.steerLock > 0 ? wheel / car.steerLock : 0.0f, -1.0f, 1.0f);

    float target = SpeedFor(car);
    if (std::fabs(alpha) > 1.2f) target = std::min(target, 3.0f);  // facing away: crawl round
    targetSpeed_ = target;
    in.nitro = line_[next_ - 1].action == LineAction::Nitro;

    const float err = target - v;
    if (target < 0.2f) {
        in.pedal = v > 0.3f ? -1.0f : 0.0f;
        in.handbrake = v < 0.5f ? 1.0f : 0.0f;
    } else if (err > 0) {
        in.pedal = std::clamp(0.35f + 0.3f * err, 0.0f, 1.0f);
    } else if (err < -0.8f) {
        in.pedal = std::clamp(0.4f * err, -1.0f, -0.1f);
    }
    if (in.nitro) in.pedal = 1.0f;
    return in;
}

}  // namespace autopilot
