#include "tools/autopilot/Chauffeur.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/city/CityLayers.h"
#include "content/city/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/traffic/TrafficVehicle.h"
#include "engine/vehicle/VehicleController.h"
#include "game/taxi/SignalScript.h"

namespace autopilot {

using engine::Vector3;

namespace {

constexpr float kHalfLength = 2.3f;      // metres from a car's origin to its front bumper
constexpr float kStuckSeconds = 2.5f;    // wanting to move without moving this long: back up
constexpr float kBlockedSeconds = 6.0f;  // held by something standing ahead this long: back up and pass it
constexpr float kBackUpSeconds = 1.8f;
constexpr float kYieldHorizon = 5.0f;  // seconds: traffic further off than this in time is not waited for
constexpr float kClearAfter = 2.0f;    // seconds the taxi wants to be through a point before a car gets there
constexpr float kPathHalfWidth = 2.3f;  // metres either side of a car's line that it sweeps
constexpr float kPassLength = 35.0f;    // metres of route an overtake takes

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

CarView ViewOf(engine::VehicleController& car) {
    CarView v;
    v.position = car.transform()->position();
    v.forward = Flat(car.transform()->forward()).normalized();
    v.speed = car.speed();
    float front = -1e9f, back = 1e9f;
    for (const auto& w : car.settings.wheels)
        front = std::max(front, w.position.z), back = std::min(back, w.position.z);
    if (front > back) v.wheelbase = front - back;
    v.steerLock = car.settings.steeringLock;
    v.highSpeedSteering = car.settings.highSpeedSteering;
    v.topSpeed = car.settings.topSpeed;
    return v;
}

const RoadRouter* Chauffeur::router() {
    const content::CityLayout* city = content::CityLayout::Current();
    if (city != city_) {
        city_ = city;
        router_ = city && !city->roadX.empty() && !city->roadZ.empty() ? std::make_unique<RoadRouter>(*city)
                                                                       : nullptr;
        needPlan_ = goal_.has_value();
        driver_.Clear();
    }
    return router_.get();
}

void Chauffeur::SetGoal(const LaneGoal& goal, const std::vector<Vector3>& routeLine) {
    if (goal_ && Vector3::Distance(goal_->point, goal.point) < 1.0f &&
        Vector3::Dot(goal_->direction, goal.direction) > 0.9f)
        return;
    goal_ = goal;
    routeLine_ = routeLine;
    needPlan_ = true;
    arrived_ = false;
}

void Chauffeur::ClearGoal() {
    goal_.reset();
    driver_.Clear();
    arrived_ = false;
    reversing_ = 0;
    stuck_ = 0;
}

void Chauffeur::ForgetCity() {
    city_ = nullptr;
    router_.reset();
    driver_.Clear();
    needPlan_ = goal_.has_value();
}

void Chauffeur::Apply(const PedalInput& in) {
    engine::Input::InjectAxis("Horizontal", in.steer);
    engine::Input::InjectAxis("Vertical", in.pedal);
    engine::Input::InjectAxis("Jump", in.handbrake);
}

void Chauffeur::Release() {
    const float none = std::numeric_limits<float>::quiet_NaN();
    engine::Input::InjectAxis("Horizontal", none);
    engine::Input::InjectAxis("Vertical", none);
    engine::Input::InjectAxis("Jump", none);
}

void Chauffeur::Replan(engine::VehicleController& car) {
    needPlan_ = false;
    const CarView v = ViewOf(car);
    std::vector<Waypoint> route =
        router_ && goal_ ? router_->Plan(v.position, v.forward, *goal_, routeLine_) : std::vector<Waypoint>{};
    if (route.size() < 2) {
        driver_.Clear();
        planRetry_ = 1.0f;
        return;
    }
    planRetry_ = 0;
    driver_.SetRoute(std::move(route));
}

// Traffic that will cross or join the route just ahead before the taxi is
// through there, as at a junction without signals: metres along the route to the
// first such point (a negative value when there is none). Points too close to
// stop for are driven through; cars behind in the taxi's own lane are followers
// and never waited for.
float Chauffeur::GiveWay(const CarView& v) const {
    const float pace = std::max(v.speed, 3.0f);
    float first = -1;
    for (engine::TrafficVehicle* other : engine::TrafficVehicle::All()) {
        if (other->wrecked() || other->speed() < 1.0f) continue;
        const Vector3 at = Flat(other->transform()->position());
        const Vector3 heading = other->heading();
        const Vector3 rel = at - Flat(v.position);
        if (rel.sqrMagnitude() > 70.0f * 70.0f) continue;
        if (Vector3::Dot(heading, v.forward) > 0.7f && Vector3::Dot(rel, v.forward) < 0) continue;
        for (float d = 2.0f; d <= 26.0f; d += 2.0f) {
            if (first >= 0 && d >= first) break;
            if (v.speed * v.speed > 2.0f * 6.0f * std::max(0.0f, d - kHalfLength))
                continue;  // too late: go on
            const Vector3 q = Flat(driver_.PointAhead(d));
            const float along = Vector3::Dot(q - at, heading);
            if (along < -1.0f) continue;  // already past it
            if ((q - at - heading * along).magnitude() > kPathHalfWidth) continue;
            const float theirs = std::max(0.0f, along) / other->speed();
            if (theirs < kYieldHorizon && theirs < d / pace + kClearAfter) {
                first = d;
                break;
            }
        }
    }
    return first;
}

// Something coming the other way in the lane to the right, within `metres` ahead.
bool Chauffeur::Oncoming(const CarView& v, float metres) const {
    const Vector3 right{v.forward.z, 0, -v.forward.x};
    for (engine::TrafficVehicle* other : engine::TrafficVehicle::All()) {
        if (other->wrecked()) continue;
        const Vector3 rel = Flat(other->transform()->position() - v.position);
        const float ahead = Vector3::Dot(rel, v.forward), side = Vector3::Dot(rel, right);
        if (ahead < -3.0f || ahead > metres || side < 2.0f || side > 8.0f) continue;
        if (Vector3::Dot(other->heading(), v.forward) < 0.3f) return true;
    }
    return false;
}

Hazards Chauffeur::Sense(engine::VehicleController& car, const CarView& v) const {
    Hazards hz;
    // Whatever is in the way: a sphere swept from the front bumper toward where the route goes.
    Vector3 dir = Flat(driver_.SteerPoint(10.0f) - v.position).normalized();
    if (dir.sqrMagnitude() < 0.5f || Vector3::Dot(dir, v.forward) < 0.3f) dir = v.forward;
    engine::QueryFilter filter;
    filter.layerMask = ~((1 << content::city_layers::kRoad) | (1 << content::city_layers::kIgnoreCamera) |
                         (1 << content::city_layers::kSpotVolume));
    filter.ignoreBody = car.rigidbody();
    const float reach = std::clamp(10.0f + std::max(0.0f, v.speed) * 2.2f, 12.0f, 40.0f);
    engine::RaycastHit hit;
    const Vector3 origin = v.position + Vector3{0, 0.9f, 0} + v.forward * kHalfLength;
    if (engine::Physics::SphereCast(origin, 0.8f, dir, reach, filter, hit)) hz.obstacle = hit.distance;
    // Wait with the front bumper short of the other car's sweep.
    if (const float yield = GiveWay(v); yield >= 0)
        hz.giveWay = std::max(0.0f, yield - kHalfLength - kPathHalfWidth);

    // Signals on the approach the car is in: hold at the line on red, and on
    // yellow when there is room to stop.
    if (const content::CityLayout* city = content::CityLayout::Current()) {
        const Vector3 right{v.forward.z, 0, -v.forward.x};
        for (const content::CitySignalInfo& s : city->signals) {
            SignalScript* script = s.script.get();
            if (!script || script->phase() == SignalScript::Phase::Green) continue;
            if (Vector3::Dot(s.direction, v.forward) < 0.8f) continue;
            const Vector3 rel = Flat(s.stopLine - v.position);
            const float along = Vector3::Dot(rel, v.forward) - kHalfLength;
            if (along < 0 || along > 45.0f || std::fabs(Vector3::Dot(rel, right)) > 2.5f) continue;
            const float decel = script->phase() == SignalScript::Phase::Red ? 6.0f : 3.5f;
            if (v.speed * v.speed > 2.0f * decel * along) continue;  // too late to stop: go through
            if (hz.stopLine < 0 || along < hz.stopLine) hz.stopLine = along;
        }
    }
    return hz;
}

PedalInput Chauffeur::Update(engine::VehicleController& car, float dt) {
    PedalInput hold;
    hold.handbrake = 1;
    router();
    // Upside down or on a side: the reset key puts the car back on its wheels.
    if (resetKeyDown_) {
        engine::Input::InjectKey("Return", false);
        resetKeyDown_ = false;
    }
    flipped_ = car.transform()->up().y < 0.4f ? flipped_ + dt : 0.0f;
    if (flipped_ > 1.5f) {
        engine::Input::InjectKey("Return", true);
        resetKeyDown_ = true;
        flipped_ = 0;
        needPlan_ = goal_.has_value();
    }
    if (!router_ || !goal_) {
        arrived_ = false;
        return hold;
    }
    if (planRetry_ > 0 && (planRetry_ -= dt) <= 0) needPlan_ = true;
    if (needPlan_) Replan(car);
    const CarView v = ViewOf(car);
    if (reversing_ > 0) {
        reversing_ -= dt;
        if (reversing_ <= 0) {
            // Held by something that stays put: pass it in the other lane when the car
            // points along its way and nothing comes the other way; otherwise plan afresh.
            const Vector3 way = Flat(driver_.PointAhead(6.0f) - v.position).normalized();
            if (passAfterReversing_ && Vector3::Dot(way, v.forward) > 0.9f && !Oncoming(v, 60.0f))
                driver_.Overtake(kPassLength);
            else
                needPlan_ = true;
        }
        PedalInput back;
        back.pedal = -0.7f;
        back.steer = reverseSteer_;
        return back;
    }
    if (!driver_.hasRoute()) return hold;

    // Passing, and something comes the other way: back into the lane now.
    if (driver_.overtaking() && Oncoming(v, 35.0f)) driver_.EndOvertake();
    const Hazards hz = Sense(car, v);
    PedalInput in = driver_.Step(v, hz);
    arrived_ = driver_.remaining() < LaneDriver::kStopTolerance && std::fabs(v.speed) < 0.5f;
    if (driver_.offRoute() > 7.0f) needPlan_ = true;

    // Stuck on a kerb or a wall, or held too long by something that does not move: back up, plan again.
    const bool still = std::fabs(v.speed) < 0.3f && !arrived_;
    const bool wants = driver_.targetSpeed() > 1.0f;
    const bool heldByObstacle = !wants && hz.obstacle >= 0 && hz.stopLine < 0 && hz.giveWay < 0;
    stuck_ = still && (wants || heldByObstacle) ? stuck_ + dt : 0.0f;
    if (stuck_ > (wants ? kStuckSeconds : kBlockedSeconds)) {
        stuck_ = 0;
        passAfterReversing_ = !wants;
        reversing_ = wants ? kBackUpSeconds : 1.0f;
        // Backing up with the wheels turned the other way swings the nose toward the way on.
        const bool turning = wants || std::fabs(in.steer) > 0.25f;
        reverseSteer_ = turning ? (in.steer > 0 ? -0.6f : 0.6f) : 0.0f;
        ++recoveries_;
    }
    return in;
}

}  // namespace autopilot
