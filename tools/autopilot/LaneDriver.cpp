#include "tools/autopilot/LaneDriver.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.2957795f;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}
}  // namespace

void LaneDriver::SetRoute(std::vector<Waypoint> route) {
    route_ = std::move(route);
    for (auto& w : route_) w.p.y = 0;
    along_.assign(route_.size(), 0.0f);
    for (size_t i = 1; i < route_.size(); ++i)
        along_[i] = along_[i - 1] + Vector3::Distance(route_[i - 1].p, route_[i].p);
    segment_ = 0;
    s_ = 0;
    overtakeUntil_ = -1;
    remaining_ = along_.empty() ? 0 : along_.back();
    offRoute_ = 0;
}

void LaneDriver::Progress(const Vector3& pos) {
    const Vector3 p = Flat(pos);
    float best = 1e30f;
    size_t bestSeg = segment_;
    float bestS = s_;
    // Only forward from where the car was, a few segments at most: a route that
    // passes the same corner twice must not make the car jump ahead.
    for (size_t i = segment_; i + 1 < route_.size() && i < segment_ + 8; ++i) {
        const Vector3 a = route_[i].p, b = route_[i + 1].p;
        const Vector3 ab = b - a;
        const float len2 = Vector3::Dot(ab, ab);
        float t = len2 > 0 ? Vector3::Dot(p - a, ab) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float d = Vector3::Distance(p, a + ab * t);
        if (d < best - 0.01f) {
            best = d;
            bestSeg = i;
            bestS = along_[i] + t * std::sqrt(len2);
        }
    }
    segment_ = bestSeg;
    s_ = std::max(s_, bestS);
    offRoute_ = best;
}

Vector3 LaneDriver::PointAhead(float metres) const {
    if (route_.empty()) return {};
    if (route_.size() == 1) return route_[0].p;
    float s = s_ + metres;
    for (size_t i = segment_; i + 1 < route_.size(); ++i)
        if (s <= along_[i + 1]) {
            const float len = along_[i + 1] - along_[i];
            const float t = len > 0 ? (s - along_[i]) / len : 0.0f;
            return Vector3::LerpUnclamped(route_[i].p, route_[i + 1].p, t);
        }
    // Past the end: straight on along the last segment, so steering stays calm while stopping.
    const Vector3 a = route_[route_.size() - 2].p, b = route_.back().p;
    const Vector3 dir = (b - a).normalized();
    return b + dir * (s - along_.back());
}

Vector3 LaneDriver::SteerPoint(float metres) const {
    const Vector3 p = PointAhead(metres);
    if (!overtaking()) return p;
    // The lane to the right of the route, 5 m over.
    const Vector3 along = (PointAhead(metres + 1.0f) - p).normalized();
    return p + Vector3{along.z, 0, -along.x} * 5.0f;
}

void LaneDriver::Overtake(float metres) {
    // Never past the end: the car stops in its own lane.
    overtakeUntil_ = std::min(s_ + metres, along_.empty() ? 0.0f : along_.back() - 15.0f);
}

PedalInput LaneDriver::Step(const CarView& car, const Hazards& hazards) {
    PedalInput in;
    if (!hasRoute()) {
        in.handbrake = 1;
        return in;
    }
    Progress(car.position);
    remaining_ = along_.back() - s_;
    const float v = car.speed, av = std::fabs(v);

    // Steering: the arc through a point a little ahead on the route.
    const float look = std::clamp(4.0f + 0.35f * av, 4.5f, 11.0f);
    const Vector3 fwd = Flat(car.forward).normalized();
    const Vector3 right{fwd.z, 0, -fwd.x};
    const Vector3 aim = SteerPoint(look) - Flat(car.position);
    const float alpha = std::atan2(Vector3::Dot(aim, right), Vector3::Dot(aim, fwd));
    const float dist = std::max(1.0f, aim.magnitude());
    const float wheel = std::atan(2.0f * car.wheelbase * std::sin(alpha) / dist) * kRadToDeg;
    const float speed01 = car.topSpeed > 0 ? std::clamp(av / car.topSpeed, 0.0f, 1.0f) : 0.0f;
    const float lock = car.steerLock * (1.0f + (car.highSpeedSteering - 1.0f) * speed01);
    in.steer = std::clamp(lock > 0 ? wheel / lock : 0.0f, -1.0f, 1.0f);

    // Speed: what every limit ahead still allows at the planned braking rate.
    float target = RoadRouter::kCruise;
    for (size_t i = segment_ + 1; i < route_.size(); ++i) {
        const float d = along_[i] - s_;
        if (d > 120.0f) break;
        const bool last = i + 1 == route_.size();
        const float room = std::max(0.0f, d - (last ? 0.3f : 2.0f));
        target = std::min(target, std::sqrt(route_[i].speed * route_[i].speed + 2.0f * kBrake * room));
    }
    // Inside a turn's arc (short segments between its points) keep to the turn's speed.
    if (along_[segment_ + 1] - along_[segment_] < 4.0f)
        target = std::min(target, std::max(route_[segment_].speed, route_[segment_ + 1].speed));
    if (overtaking()) target = std::min(target, 6.0f);
    if (hazards.obstacle >= 0)
        target = std::min(target, std::sqrt(2.0f * kBrake * std::max(0.0f, hazards.obstacle - kGap)));
    if (hazards.stopLine >= 0)
        target = std::min(target, std::sqrt(2.0f * kBrake * std::max(0.0f, hazards.stopLine - 0.5f)));
    if (hazards.giveWay >= 0)
        target = std::min(target, std::sqrt(2.0f * kBrake * std::max(0.0f, hazards.giveWay - 0.5f)));
    // Pointing well away from the route: crawl round until it lines up again.
    if (std::fabs(alpha) > 1.0f) target = std::min(target, 3.0f);
    if (remaining_ < kStopTolerance) target = 0;
    target_ = target;

    if (target < 0.25f) {
        if (v > 0.4f) {
            in.pedal = -std::clamp(v / 3.0f, 0.35f, 1.0f);
        } else {
            in.pedal = 0;
            in.handbrake = 1;
        }
        return in;
    }
    const float err = target - v;
    if (err > 0)
        in.pedal = std::clamp(0.3f + 0.25f * err, 0.0f, 1.0f);
    else if (err < -1.0f && v > 0.4f)
        in.pedal = std::clamp(0.35f * err, -1.0f, -0.1f);
    return in;
}

}  // namespace autopilot
