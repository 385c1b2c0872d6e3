#pragma once
// Lane-level routes over the city's road grid, as a driver reads them off the
// map: intersections joined by road segments, two lanes a road, traffic keeps
// left. A route is a polyline along lane centres with a speed limit at each
// point (slow through turns, zero at the end) and never uses a lane closed by
// road works. Made by the autopilot from the live city's layout; pure
// geometry, so it runs in any thread the caller likes.
#include <optional>
#include <vector>

#include "content/city/CityLayout.h"
#include "engine/core/Vector3.h"

namespace autopilot {

struct Waypoint {
    engine::Vector3 p;  // on a lane centre, y = 0
    float speed = 0;    // m/s allowed at this point
};

// A place in a lane and the direction traffic flows there.
struct LaneGoal {
    engine::Vector3 point;
    engine::Vector3 direction;  // unit, along the X or Z axis
};

class RoadRouter {
public:
    static constexpr float kCruise = 15.0f;     // m/s on straight road
    static constexpr float kLeftTurn = 4.5f;    // m/s through the tight (inside) turn
    static constexpr float kRightTurn = 6.0f;   // m/s through the wide turn across the far lane
    static constexpr float kLeftRadius = 4.8f;  // metres of the turning arcs
    static constexpr float kRightRadius = 6.5f;

    explicit RoadRouter(const content::CityLayout& city);

    // The lane beside `p` (a kerb, a customer, a bay): the nearest road's lane on
    // p's side, with that lane's travel direction. Null when no road is within 20 m.
    std::optional<LaneGoal> LaneBeside(const engine::Vector3& p) const;

    // A route from a car at `from` heading `heading` to `goal`; empty when the goal
    // cannot be reached. Segments within 8 m of `preferred` (the route line on the
    // screen) are taken in preference to equally short ones.
    std::vector<Waypoint> Plan(const engine::Vector3& from, const engine::Vector3& heading,
                               const LaneGoal& goal,
                               const std::vector<engine::Vector3>& preferred = {}) const;

    // Length of the route Plan would give, or a negative value when there is none.
    float RouteLength(const engine::Vector3& from, const engine::Vector3& heading,
                      const LaneGoal& goal) const;

    int nodeCount() const { return m_ * n_; }

private:
    struct Locus {    // where a car or goal sits on the grid
        int a = -1;   // node behind (in travel direction)
        int b = -1;   // node ahead
        int dir = 0;  // travel direction index a -> b
        float t = 0;  // metres from a along the edge
    };
    struct Search;

    engine::Vector3 NodePos(int k) const;
    int Neighbour(int k, int dir) const;  // -1 when no road leads that way
    bool LaneBlocked(int k, int dir) const;
    std::optional<Locus> Locate(const engine::Vector3& p, const engine::Vector3& direction) const;
    bool Solve(const Locus& start, const Locus& goal, const std::vector<engine::Vector3>& preferred,
               std::vector<int>& nodes, float& length) const;

    const content::CityLayout& city_;
    std::vector<float> xs_, zs_;
    int m_ = 0, n_ = 0;
    std::vector<int> next_;               // 4 per node: neighbour in each direction or -1
    std::vector<unsigned char> blocked_;  // 4 per node: that lane is closed by road works
};

// Direction index helpers: 0 +X, 1 -X, 2 +Z, 3 -Z.
engine::Vector3 DirVector(int dir);
// Left of a travel direction (traffic keeps left: the lane lies on this side).
inline engine::Vector3 LeftOf(const engine::Vector3& d) { return {-d.z, 0, d.x}; }

}  // namespace autopilot
