#pragma once
// Where everything of a generated city is: the road grid, building footprints,
// customer spots, stations, pick and start points, signals, lane-node chains
// and the river. Filled by CityGenerator and owned by the city's CityRoot
// component; gameplay and traffic read it through Current() instead of
// searching the scene by name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class SignalScript;
namespace engine {
class Node;
}

namespace content {

// Axis-aligned rectangle on the ground (X, Z), metres.
struct CityRect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool Contains(float x, float z, float margin = 0) const {
        return x >= x0 - margin && x <= x1 + margin && z >= z0 - margin && z <= z1 + margin;
    }
    bool Overlaps(const CityRect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    float width() const { return x1 - x0; }
    float depth() const { return z1 - z0; }
    engine::Vector3 center(float y = 0) const { return {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}; }
};

struct CityBuilding {
    CityRect footprint;
    float height = 0;  // metres
};

struct CityPose {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Ref<engine::GameObject> object;
};

// A customer spot: where the customer waits, the lane point the taxi stops
// at, and the spot it asks to be driven to.
struct CitySpot {
    std::string name;           // "CustomerSpot<i>"
    engine::Vector3 position;   // on the pavement
    engine::Vector3 lanePoint;  // kerb-side lane beside it
    int destination = -1;       // index into spots
    engine::Ref<engine::GameObject> object;
};

// A taxi start point. On a profile that has delivered nobody yet, the first
// customer waits at `firstRideSpot` (an index into spots): ahead on the start's
// own lane, with its destination further along the same road, so a newcomer's
// first ride is one straight drive (or, where that road has no room, one turn onto
// a cross road). -1 when the road gives no such spot.
struct CityStart : CityPose {
    int firstRideSpot = -1;
};

struct CityStation {
    std::string name;
    engine::Vector3 position;   // the forecourt building
    engine::Vector3 lanePoint;  // the lane the taxi stops in (inside the trigger)
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::GameObject> marker;  // service stations only
};

struct CitySignalInfo {
    engine::Vector3 stopLine;   // on the approach lane, metres
    engine::Vector3 direction;  // travel direction of the held lane
    engine::Ref<SignalScript> script;
};

// One lane in one direction along a road, in driving order; the last node
// links back to the first node of the opposite lane (a turn at the road's end).
struct CityLaneChain {
    std::vector<engine::Vector3> points;
    std::vector<engine::Ref<engine::Node>> nodes;
};

struct CityRiver {
    CityRect bounds;  // the water channel
    std::vector<CityRect> bridges;
};

class CityLayout {
public:
    uint32_t seed = 0;
    CityRect playArea;                // inside the "Fail" volume
    std::vector<float> roadX;         // X of the roads running along Z
    std::vector<float> roadZ;         // Z of the roads running along X
    std::vector<CityRect> roads;      // drivable rectangles (segments, intersections, bridges)
    std::vector<CityRect> pavements;  // walkable rectangles
    std::vector<CityRect> parks;
    std::vector<CityBuilding> buildings;
    std::vector<CitySpot> spots;
    std::vector<CityStation> gasStations;
    std::vector<CityStation> serviceStations;
    std::vector<CityPose> pickPoints;
    std::vector<CityStart> startPoints;
    std::vector<CitySignalInfo> signals;
    std::vector<CityLaneChain> laneChains;
    std::vector<engine::Vector3> coins;
    std::vector<CityRect> hurdles;
    CityRiver river;
    // Roots of the city's own parts that the gameplay shows and hides.
    engine::Ref<engine::GameObject> pickPointsRoot, signalsRoot, trafficRoot;
    engine::Ref<engine::GameObject> rain;  // the rain particles, off until the weather turns

    // True when (x, z) is on a drivable rectangle (with `margin` metres of slack).
    bool OnRoad(float x, float z, float margin = 0) const;
    // Index of the building whose footprint contains (x, z), or -1.
    int BuildingAt(float x, float z) const;

    // The layout of the live city, or null when none is loaded.
    static const CityLayout* Current();
    static void SetCurrent(const CityLayout* layout);
};

}  // namespace content
