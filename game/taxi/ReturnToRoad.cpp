/*
 * Watches the car's height against the ground on every physics step and moves it to the nearest
 * lane when it cannot drive on. FixedUpdate only decides, from the height and the time spent out
 * of reach; PutBack does the move and clears that time. Both depend on the shared `streets`
 * functions, and nothing happens until the two are set.
 */
#include "game/taxi/ReturnToRoad.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

ReturnToRoad::Streets ReturnToRoad::streets;

void ReturnToRoad::FixedUpdate() {
    // PutBack calls both functions without testing them, so this check has to stay ahead of it.
    if (!streets.groundAt || !streets.nearestLane) return;
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (body && body->isKinematic()) return;  // held still by the ride: it goes nowhere
    const engine::Vector3 p = transform()->position();
    bool building = false;
    const float ground = streets.groundAt(p.x, p.z, building);
    // With ground at 10 m, a car below 8.5 m goes back at once, while one at 9.3 m is only sunk
    // and must stay so for roofTime.
    if (p.y < ground - belowGround) {
        PutBack();
        return;
    }
    // Sunk part way into the road the wheels find no ground and the body rests
    // in the road's collider: it never climbs out nor falls through on its own.
    const bool sunk = p.y < ground - inRoad;
    const bool stranded = sunk || (building && p.y > ground + onRoof) || p.y > ground + thrownHeight;
    // One step out of trouble resets the count, so a jump or a bump does not add up with earlier
    // ones.
    stranded_ = stranded ? stranded_ + engine::Time::fixedDeltaTime() : 0.0f;
    if (stranded_ >= roofTime) PutBack();
}

// Without a lane it returns before changing anything; stranded_ keeps its value, so the next step
// tries again.
bool ReturnToRoad::PutBack() {
    const engine::Vector3 from = transform()->position();
    engine::Vector3 point, along;
    if (!streets.nearestLane(from, point, along)) return false;
    along.y = 0;
    // A lane direction that is vertical or zero has no heading left once flattened, and could not
    // be normalized for LookRotation.
    if (along.sqrMagnitude() < 1e-6f) along = engine::Vector3::forward();
    bool building = false;
    point.y = streets.groundAt(point.x, point.z, building) + 0.3f;
    transform()->SetPositionAndRotation(point, engine::Quaternion::LookRotation(along.normalized()));
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    if (engine::VehicleController* car = GetComponent<engine::VehicleController>()) car->Reset();
    stranded_ = 0;
    ++returns_;
    char line[160];
    std::snprintf(line, sizeof line, "Taxi back on the road at (%.1f, %.1f) from (%.1f, %.1f, %.1f)", point.x,
                  point.z, from.x, from.y, from.z);
    engine::Debug::Log(line);
    return true;
}
