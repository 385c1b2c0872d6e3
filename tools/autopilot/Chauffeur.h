#pragma once
// Drives one car to a place in a lane and stops there, as a careful player
// would: plans the way over the road grid, keeps its lane, slows for turns,
// waits at red signals, keeps its distance to whatever is ahead, and backs up
// and tries again when it is stuck. Its output is the player's own inputs,
// which Apply writes to the named axes the driving controls read. Owned by the
// autopilot; also used alone by the driving tests.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "tools/autopilot/LaneDriver.h"
#include "tools/autopilot/RoadRouter.h"

namespace engine {
class VehicleController;
}

namespace autopilot {

class Chauffeur {
public:
    // Where to go; `routeLine` (the route line on the screen, if any) is preferred
    // among equally good ways. Setting the same goal again keeps the plan.
    void SetGoal(const LaneGoal& goal, const std::vector<engine::Vector3>& routeLine = {});
    void ClearGoal();
    // Drops the road plan of the city it knows, so the next call of router() makes
    // one from the live city: a reloaded city may sit where the old one was.
    void ForgetCity();
    bool hasGoal() const { return goal_.has_value(); }
    const std::optional<LaneGoal>& goal() const { return goal_; }

    // One frame of driving `car` (`dt` seconds of game time). Without a goal it
    // holds the car still.
    PedalInput Update(engine::VehicleController& car, float dt);
    // Writes the inputs to the axes the driving controls read.
    static void Apply(const PedalInput& in);
    // Gives the axes back to the keyboard and pedals.
    static void Release();

    // Stopped at the goal (within the driver's tolerance).
    bool arrived() const { return arrived_; }
    // Metres of route left, or a negative value without a route.
    float remaining() const { return driver_.hasRoute() ? driver_.remaining() : -1.0f; }
    // The router for the live city (rebuilt when the city changes); null without a city.
    const RoadRouter* router();

    int recoveries() const { return recoveries_; }

private:
    void Replan(engine::VehicleController& car);
    Hazards Sense(engine::VehicleController& car, const CarView& view) const;
    float GiveWay(const CarView& view) const;
    bool Oncoming(const CarView& view, float metres) const;

    const void* city_ = nullptr;  // the layout the router was made from
    std::unique_ptr<RoadRouter> router_;
    LaneDriver driver_;
    std::optional<LaneGoal> goal_;
    std::vector<engine::Vector3> routeLine_;
    bool needPlan_ = false;
    bool arrived_ = false;
    float planRetry_ = 0;  // seconds until a failed plan is tried again
    float stuck_ = 0;      // seconds wanting to move without moving
    float reversing_ = 0;  // seconds of backing up left
    float reverseSteer_ = 0;
    bool passAfterReversing_ = false;
    float flipped_ = 0;  // seconds lying on a side or the roof
    bool resetKeyDown_ = false;
    int recoveries_ = 0;
};

// The car's pose and handling as the driving core needs them.
CarView ViewOf(engine::VehicleController& car);

}  // namespace autopilot
