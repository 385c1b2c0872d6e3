#pragma once
// One stunt or parking course as its data file describes it: where the level
// car starts, the pieces it drives on and around, the tagged volumes and
// pick-ups, the spots, and the driving line the course driver follows. Plain
// data, made by CourseLoader from a file and read by CourseValidator, the
// course builder and the driver; nothing here refers to scene objects.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace content {

// The two level families of the level scene, numbered as the stored "LevelMode".
enum class CourseMode { Stunt = 0, Parking = 1 };

// A place and the way it faces: heading in degrees about +Y, 0 along +Z, 90 along +X.
struct CoursePose {
    engine::Vector3 position;
    float heading = 0;
};

// What the car drives on. Road, ramp, bridge and lot (a parking lot's floor) are straight slabs: `start` is
// the middle of the slab's near edge on its top surface, and the slab runs
// `length` metres along `heading`, rising at `angle` degrees (negative falls)
// and tilted sideways by `bank` degrees (positive lowers the right edge).
// A loop is a curved strip of track round `centre` (a turn-around, or a spiral
// ramp when it rises): it starts at `startAngle` (degrees about +Y, measured as
// a heading from the centre), sweeps `sweep` degrees (positive clockwise seen
// from above), rises `rise` metres over the sweep and leans in by `bank`.
enum class SurfaceKind { Road, Ramp, Bridge, Loop, Lot };

struct CourseSurface {
    SurfaceKind kind = SurfaceKind::Road;
    engine::Vector3 start;   // slabs: near edge middle, top surface; loops: the centre, at the start height
    float heading = 0;       // slabs
    float length = 10;       // slabs, metres
    float width = 8;         // metres across the driven surface
    float angle = 0;         // slabs: degrees of climb
    float bank = 0;          // degrees
    float radius = 0;        // loops: metres from the centre to the middle of the track
    float startAngle = 0;    // loops
    float sweep = 180;       // loops, degrees
    float rise = 0;          // loops, metres over the sweep
    float thickness = 0.5f;  // metres of slab under the top surface
};

// A solid obstacle or a piece of dressing from the prop catalogue, by its
// catalogue name (the obstacle names the level designer's conversion gives,
// e.g. "SimpleCone", "BarrierCement", " Walls"). `scale` stretches it (a wall's
// length); a hurdle fails the level on contact.
struct CourseProp {
    std::string name;
    engine::Vector3 position;  // where its base stands
    float heading = 0;
    engine::Vector3 scale{1, 1, 1};
    bool hurdle = true;
};

// A box volume: fall planes and checkpoints.
struct CourseVolume {
    engine::Vector3 position;  // centre
    float heading = 0;
    engine::Vector3 size{10, 1, 10};
};

// A parking spot: the final spot, or the passenger's pick-up spot. Width and
// length are the painted box the level car must fit in.
struct CourseSpot {
    CoursePose pose;
    float width = 3.4f;
    float length = 6.0f;
};

// What the driver does on reaching a point of the driving line.
enum class LineAction {
    Drive,             // keep to the point's speed
    Nitro,             // hold the nitro from this point to the next
    StopForPassenger,  // stop here (in the pick-up spot) until the passenger is aboard
    Park,              // the last point: stop in the final spot
};

struct CourseLinePoint {
    engine::Vector3 position;
    float speed = 8;  // m/s to arrive at
    LineAction action = LineAction::Drive;
};

struct Course {
    std::string file;  // where it was read from, for messages
    CourseMode mode = CourseMode::Stunt;
    int level = 1;  // 1-based, as "CurrentLevel"
    std::string title;
    CoursePose start;
    std::vector<CourseSurface> surfaces;
    std::vector<CourseProp> props;
    std::vector<CourseVolume> fallPlanes;   // triggers tagged "Finish"
    std::vector<CourseVolume> checkpoints;  // triggers tagged "point"
    std::vector<engine::Vector3> coins;     // tagged "coin", centre of the coin
    std::vector<CoursePose> nitros;         // nitro canisters, tagged "Nitor"
    std::vector<CoursePose> boostPads;      // tagged "AutoNitro"
    std::vector<CoursePose> slowMotion;     // slow-motion ramps' trigger gates
    CourseSpot finish;                      // the final spot, tagged "FinishPoint"
    std::optional<CourseSpot> pickup;       // parking: the passenger's pick-up spot
    std::optional<CoursePose> endPoint;     // parking: the drop point (EndPointPosition)
    std::vector<CourseLinePoint> line;      // from the start to the final spot
};

const char* ModeName(CourseMode mode);  // "stunt" or "parking"

}  // namespace content
