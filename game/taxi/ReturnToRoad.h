#pragma once
// Puts the taxi back on the street when physics has left it somewhere no
// driver can get out of: under the ground, stuck part way into the road, on a
// roof, or thrown far above the city. It takes the nearest lane point, faces
// along the lane, sets the car down at rest and writes a debug line; the ride
// goes on (this is not a failure). Added to each taxi the spawner puts in
// play; checks every physics step. What the city looks like comes through
// `streets`, which the scene that builds the gameplay sets from the city's
// layout.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

class ReturnToRoad : public engine::Component {
public:
    struct Streets {
        // The lane point nearest to `near` and the lane's direction there; false without lanes.
        std::function<bool(const engine::Vector3& near, engine::Vector3& point, engine::Vector3& along)>
            nearestLane;
        // Height of the street or ground under (x, z), metres, and whether a building stands there.
        std::function<float(float x, float z, bool& building)> groundAt;
    };
    static Streets streets;

    float belowGround = 1.5f;  // metres under the ground that count as fallen through
    float inRoad = 0.6f;  // metres under the ground that count as stuck in the road (it drives at about -0.1)
    float onRoof = 2.5f;  // metres above the ground, over a building, that count as on a roof
    float thrownHeight = 60.0f;  // metres above the ground that no drive reaches
    float roofTime = 0.5f;       // seconds in the road, on a roof (or that high) before it is put back

    int returns() const { return returns_; }

    void FixedUpdate() override;

private:
    bool PutBack();

    float stranded_ = 0;  // seconds in the road, on a roof or thrown high
    int returns_ = 0;
};
