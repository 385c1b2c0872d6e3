/*
 * Turns the city's road lines into a grid of directed lanes and finds the cheapest way along them.
 * The constructor builds the tables of neighbours and closed lanes, which the const queries then
 * read. A query snaps both ends to the grid with Locate, and Solve searches between them over
 * pairs of node and arriving direction, so that turns can be priced and U-turns barred. Plan then
 * draws the node list as points on lane centres, with arcs at the turns.
 */
#include "tools/autopilot/RoadRouter.h"

#include <cmath>
#include <limits>
#include <queue>

#include "content/city/CityGenerator.h"

namespace autopilot {

using engine::Vector3;

namespace {

constexpr float kLane = content::CityGenerator::kLaneOffset;
constexpr float kTurnCost = 12.0f;   // metres a turn is worth: straight on is calmer
constexpr float kPreferred = 0.75f;  // cost factor of segments under the route line
constexpr float kNoRoad = 20.0f;     // metres: farther than this from every road is off the map

// Directions come in pairs, 0 with 1 and 2 with 3, so flipping the lowest bit reverses one.
// Renumbering them would break this.
int Opposite(int d) { return d ^ 1; }

// Projects p onto the segment and clamps to its ends, ignoring height. For a (0,0), b (10,0) and p
// (13,4), t is cut to 1, the distance is 5 and along is 10 m. A segment of no length measures to
// a.
float DistanceToSegmentXZ(const Vector3& p, const Vector3& a, const Vector3& b, float* along = nullptr) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    const float cx = a.x + dx * t - p.x, cz = a.z + dz * t - p.z;
    if (along) *along = t * std::sqrt(len2);
    return std::sqrt(cx * cx + cz * cz);
}

// With fewer than two points there is no segment and the result is infinity, so such a line makes
// no road preferred.
float DistanceToPolyline(const Vector3& p, const std::vector<Vector3>& line) {
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < line.size(); ++i)
        best = std::fmin(best, DistanceToSegmentXZ(p, line[i - 1], line[i]));
    return best;
}

}  // namespace

Vector3 DirVector(int dir) {
    switch (dir) {
        case 0:
            return {1, 0, 0};
        case 1:
            return {-1, 0, 0};
        case 2:
            return {0, 0, 1};
        default:
            return {0, 0, -1};
    }
}

// Members are initialised in the order the class declares them, so xs_ and zs_ must stay declared
// ahead of m_ and n_, which take their sizes. Nodes run along Z first: with n_ = 5, column 2 and
// row 3 make node 13, and its +Z entry in both tables is 13 * 4 + 2 = 54.
RoadRouter::RoadRouter(const content::CityLayout& city)
    : city_(city),
      xs_(city.roadX),
      zs_(city.roadZ),
      m_(static_cast<int>(xs_.size())),
      n_(static_cast<int>(zs_.size())) {
    next_.assign(static_cast<size_t>(m_ * n_ * 4), -1);
    blocked_.assign(next_.size(), 0);
    for (int i = 0; i < m_; ++i)
        for (int j = 0; j < n_; ++j) {
            const int k = i * n_ + j;
            const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int ni = i + di[d], nj = j + dj[d];
                if (ni < 0 || nj < 0 || ni >= m_ || nj >= n_) continue;
                const int nk = ni * n_ + nj;
                // The midpoint alone decides whether two neighbouring crossings are joined.
                const Vector3 mid = (NodePos(k) + NodePos(nk)) * 0.5f;
                if (!city.OnRoad(mid.x, mid.z)) continue;  // no segment here (the river between bridges)
                next_[static_cast<size_t>(k * 4 + d)] = nk;
            }
        }
    // Road works close one lane of a segment: the lane is checked every 2 m.
    for (int k = 0; k < m_ * n_; ++k)
        for (int d = 0; d < 4; ++d) {
            const int nk = next_[static_cast<size_t>(k * 4 + d)];
            if (nk < 0) continue;
            // Each direction is sampled along its own left-hand lane, so road works on one side
            // leave the opposite lane open.
            const Vector3 dir = DirVector(d), a = NodePos(k) + LeftOf(dir) * kLane;
            const float len = Vector3::Distance(NodePos(k), NodePos(nk));
            for (float t = 0; t <= len && !blocked_[static_cast<size_t>(k * 4 + d)]; t += 2.0f) {
                const Vector3 p = a + dir * t;
                for (const content::CityRect& h : city.hurdles)
                    if (h.Contains(p.x, p.z, 1.5f)) blocked_[static_cast<size_t>(k * 4 + d)] = 1;
            }
        }
}

Vector3 RoadRouter::NodePos(int k) const {
    return {xs_[static_cast<size_t>(k / n_)], 0, zs_[static_cast<size_t>(k % n_)]};
}

int RoadRouter::Neighbour(int k, int dir) const { return next_[static_cast<size_t>(k * 4 + dir)]; }

bool RoadRouter::LaneBlocked(int k, int dir) const { return blocked_[static_cast<size_t>(k * 4 + dir)] != 0; }

// Snaps p to the nearest segment and turns the edge to run with `direction`. On a 50 m segment, a
// car 10 m from the +X start but heading -X gets t = 40. A heading square to the road counts as
// the positive direction, and of equally near segments the first found stays.
std::optional<RoadRouter::Locus> RoadRouter::Locate(const Vector3& p, const Vector3& direction) const {
    float best = std::numeric_limits<float>::infinity();
    Locus out;
    // Looking along +X and +Z alone visits each segment once; the reverse direction is made below
    // by swapping the ends.
    for (int k = 0; k < m_ * n_; ++k)
        for (int d : {0, 2}) {
            const int nk = Neighbour(k, d);
            if (nk < 0) continue;
            float along = 0;
            const float dist = DistanceToSegmentXZ(p, NodePos(k), NodePos(nk), &along);
            if (dist >= best) continue;
            best = dist;
            const float len = Vector3::Distance(NodePos(k), NodePos(nk));
            if (Vector3::Dot(direction, DirVector(d)) >= 0)
                out = {k, nk, d, along};
            else
                out = {nk, k, Opposite(d), len - along};
        }
    if (best > kNoRoad) return std::nullopt;
    return out;
}

std::optional<LaneGoal> RoadRouter::LaneBeside(const Vector3& p) const {
    // This diagonal has a positive dot product with +X and +Z, so the edge comes back in its
    // positive direction, and the side test below can decide the lane.
    auto at = Locate(p, {1, 0, 1});
    if (!at) return std::nullopt;
    const Vector3 a = NodePos(at->a);
    Vector3 dir = DirVector(at->dir);
    const Vector3 centre = a + dir * at->t;
    // Keep left: a place on the left of the edge's direction is in that lane.
    if (Vector3::Dot(p - centre, LeftOf(dir)) < 0) dir = -dir;
    return LaneGoal{centre + LeftOf(dir) * kLane, dir};
}

// Dijkstra's search; state s is node * 4 + arriving direction. `nodes` gets the crossings from
// start.b to goal.a, and stays empty when the goal lies straight ahead in the same lane. `length`
// is the cost, with turns and the preferred discount counted in, not plain metres. Both outputs
// are left untouched on failure.
bool RoadRouter::Solve(const Locus& start, const Locus& goal, const std::vector<Vector3>& preferred,
                       std::vector<int>& nodes, float& length) const {
    const float inf = std::numeric_limits<float>::infinity();
    float best = inf;
    int bestState = -1;
    // Already in the goal's lane with the goal ahead: straight there.
    if (goal.a == start.a && goal.dir == start.dir && goal.t > start.t + 1.0f) best = goal.t - start.t;

    const int states = m_ * n_ * 4;
    std::vector<float> cost(static_cast<size_t>(states), inf);
    std::vector<int> parent(static_cast<size_t>(states), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // The car is committed to its present lane, so the search opens at the node ahead, with the
    // rest of this segment already paid.
    const float firstLeg = Vector3::Distance(NodePos(start.a), NodePos(start.b)) - start.t;
    const int s0 = start.b * 4 + start.dir;
    cost[static_cast<size_t>(s0)] = std::fmax(0.0f, firstLeg);
    open.push({cost[static_cast<size_t>(s0)], s0});
    while (!open.empty()) {
        auto [c, s] = open.top();
        open.pop();
        // Drops entries since replaced by a cheaper one, and those that cannot beat the best
        // total, as costs only grow.
        if (c > cost[static_cast<size_t>(s)] || c >= best) continue;
        const int k = s / 4, din = s % 4;
        // The goal lies partway along an edge, so it is reached from that edge's first node, plus
        // goal.t and perhaps a turn. The search goes on afterwards, because another arriving
        // direction may save the turn cost.
        if (k == goal.a && din != Opposite(goal.dir) && Neighbour(k, goal.dir) == goal.b) {
            const float total = c + (din != goal.dir ? kTurnCost : 0.0f) + goal.t;
            if (total < best) best = total, bestState = s;
        }
        for (int dout = 0; dout < 4; ++dout) {
            if (dout == Opposite(din)) continue;  // no U-turns on a 10 m road
            const int nk = Neighbour(k, dout);
            if (nk < 0 || LaneBlocked(k, dout)) continue;
            // A 40 m segment whose middle is within 8 m of the preferred line counts as 30 m.
            float leg = Vector3::Distance(NodePos(k), NodePos(nk));
            if (!preferred.empty() && DistanceToPolyline((NodePos(k) + NodePos(nk)) * 0.5f, preferred) < 8.0f)
                leg *= kPreferred;
            const float nc = c + leg + (dout != din ? kTurnCost : 0.0f);
            const int ns = nk * 4 + dout;
            if (nc < cost[static_cast<size_t>(ns)]) {
                cost[static_cast<size_t>(ns)] = nc;
                parent[static_cast<size_t>(ns)] = s;
                open.push({nc, ns});
            }
        }
    }
    if (best == inf) return false;
    length = best;
    nodes.clear();
    // Parents lead back from the goal, hence the insert at the front. The start state has parent
    // -1, which ends the walk.
    for (int s = bestState; s >= 0; s = parent[static_cast<size_t>(s)]) nodes.insert(nodes.begin(), s / 4);
    return true;
}

// Searches without a preferred line, and the result holds 12 for each turn: 100 m with one turn
// gives 112.
float RoadRouter::RouteLength(const Vector3& from, const Vector3& heading, const LaneGoal& goal) const {
    auto start = Locate(from, heading);
    auto end = Locate(goal.point, goal.direction);
    if (!start || !end) return -1.0f;
    std::vector<int> nodes;
    float length = 0;
    return Solve(*start, *end, {}, nodes, length) ? length : -1.0f;
}

std::vector<Waypoint> RoadRouter::Plan(const Vector3& from, const Vector3& heading, const LaneGoal& goal,
                                       const std::vector<Vector3>& preferred) const {
    std::vector<Waypoint> out;
    auto start = Locate(from, heading);
    auto end = Locate(goal.point, goal.direction);
    if (!start || !end) return out;
    std::vector<int> nodes;
    float length = 0;
    if (!Solve(*start, *end, preferred, nodes, length)) return out;

    const Vector3 d0 = DirVector(start->dir);
    // The route starts on the lane centre level with the car, not at the car itself, which may
    // stand off to the side.
    out.push_back({NodePos(start->a) + d0 * start->t + LeftOf(d0) * kLane, kCruise});
    int din = start->dir;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int k = nodes[i];
        // The last node has no successor, so its exit is the goal's own direction.
        int dout = end->dir;
        if (i + 1 < nodes.size())
            for (int d = 0; d < 4; ++d)
                if (Neighbour(k, d) == nodes[i + 1]) dout = d;
        const Vector3 c = NodePos(k), vin = DirVector(din), vout = DirVector(dout);
        if (dout == din) {
            out.push_back({c + LeftOf(vin) * kLane, kCruise});
        } else {
            // An arc tangent to both lane centres, drawn through five points.
            const bool left = Vector3::Dot(vout, LeftOf(vin)) > 0;
            const float r = left ? kLeftRadius : kRightRadius;
            // The corner is where the two lane centres cross; the arc leaves the first r before it
            // and joins the second r after it. Going +X then +Z with r = 4.8, it runs from corner
            // (-4.8, 0) to corner (0, 4.8), passing (-1.4, 1.4) halfway.
            const Vector3 corner = c + LeftOf(vin) * kLane + LeftOf(vout) * kLane;
            const Vector3 centre = corner - vin * r + vout * r;
            for (int q = 0; q <= 4; ++q) {
                const float th = 0.5f * 3.14159265f * static_cast<float>(q) / 4.0f;
                out.push_back({centre - vout * (r * std::cos(th)) + vin * (r * std::sin(th)),
                               left ? kLeftTurn : kRightTurn});
            }
        }
        din = dout;
    }
    const Vector3 dg = DirVector(end->dir);
    // Speed 0 at the goal's place in its lane marks the stop.
    out.push_back({NodePos(end->a) + dg * end->t + LeftOf(dg) * kLane, 0.0f});
    return out;
}

}  // namespace autopilot
