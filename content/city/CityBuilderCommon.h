#pragma once
// Shared by the parts of the city builder: the city's dimensions, palette and
// materials, its random stream, and the kerb and lane helpers the customer
// spots are chosen with. Internal to content/city.
#include <cstdint>

#include "content/city/CityGenerator.h"
#include "content/city/CityLayers.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Color.h"

namespace content::city_builder {

using namespace engine;
namespace layers = city_layers;

constexpr float kRoadHalf = CityGenerator::kRoadHalfWidth;
constexpr float kLane = CityGenerator::kLaneOffset;
constexpr float kReachOffset = 25.0f;  // metres along the lane from a destination spot to its reach bay
constexpr float kPave = CityGenerator::kPavement;
constexpr float kKerb = CityGenerator::kKerb;
constexpr float kCityHalf = 480.0f;     // outermost roads lie within this, metres
constexpr float kOuter = 560.0f;        // the ground ends here
constexpr float kPlayHalf = 520.0f;     // half edge of the "Fail" volume
constexpr float kRegion = 140.0f;       // edge of a merged-geometry region
constexpr float kDetailRegion = 70.0f;  // edge of a merged region of details (kDetail)
constexpr float kCrossing = 3.0f;       // zebra length at each road end
constexpr float kRiverHalf = 11.0f;     // half width of the water channel
constexpr float kRiverBed = -3.0f, kWaterLevel = -1.1f;
constexpr unsigned char kWalk = NavMesh::kWalkableArea, kRoadArea = NavMesh::kRoadArea;
constexpr unsigned char kNoNav = 254;  // surface that is not part of the navigation input

const Color kPastels[8] = {Color::Hex(0xE8D3B9), Color::Hex(0xC9D6E3), Color::Hex(0xE4C1B4),
                           Color::Hex(0xD6E2C3), Color::Hex(0xBFC7D5), Color::Hex(0xEAD9A0),
                           Color::Hex(0xD9B8C4), Color::Hex(0xC4D4CC)};
const Color kRoadColor = Color::Hex(0x3A3D42), kPaveColor = Color::Hex(0xB9B4AA),
            kKerbColor = Color::Hex(0x9C978E);
const Color kGrass = Color::Hex(0x6DBB4A), kLot = Color::Hex(0xA7A296), kWaterColor = Color::Hex(0x2E78BE);
const Color kAccentRed = Color::Hex(0xE5413B), kPole = Color::Hex(0x50555C);

// Deterministic stream for one city (splitmix64), independent of the engine's shared Random.
struct Rng {
    uint64_t s;
    uint32_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    float Range(float a, float b) { return a + (b - a) * static_cast<float>(Next() / 4294967296.0); }
    int Range(int a, int b) {
        return b <= a ? a : a + static_cast<int>(Next() % static_cast<uint32_t>(b - a));
    }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }
};

// kDetail is lit like kLit but drawn only within kDetailDistance of the camera:
// trees, lamps, shop windows, awnings and roof parapets.
enum Mat { kLit, kRoadMat, kZebra, kFacade, kWindowsLit, kWater, kGlow, kPool, kDetail, kMatCount };
constexpr float kDetailDistance = 150.0f;  // metres at the default quality

// A candidate customer spot: the pavement point, the kerb-side lane point beside
// it, the way it faces (toward the road) and the lane point at its segment's middle.
struct Kerb {
    Vector3 pave, lane, facing;
    Vector3 laneMid;

    // The bay a customer bound for this kerb is dropped at: on its lane, far enough along
    // it that the customer waiting here is out of reach while the taxi stands in the bay.
    Vector3 ReachBay() const {
        Vector3 along = lane - laneMid;
        along = along.magnitude() > 0.5f ? along.normalized() : Vector3::Cross(facing, Vector3::up());
        return lane - along * kReachOffset;
    }
};

// Metres from a start point to its first-ride spot, and from that spot to its destination
// (its lane point and its bay both at least the minimum away, the bay at most the maximum).
constexpr float kFirstSpotMin = 60.0f, kFirstSpotMax = 150.0f;
constexpr float kFirstRideMin = 300.0f, kFirstRideMax = 500.0f;

// Metres along a lane from a point on it; far behind for a point off the lane.
struct LaneFrame {
    Vector3 from, ahead;  // on the ground; ahead is a unit vector
    float Along(const Vector3& p) const {
        const Vector3 d = Vector3{p.x, 0, p.z} - from;
        const float a = Vector3::Dot(d, ahead);
        return (d - ahead * a).magnitude() < 0.5f ? a : -1e9f;
    }
};

}  // namespace content::city_builder
