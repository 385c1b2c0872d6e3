#pragma once
// The "TestTrack" scene: a flat proving ground for driving and physics checks.
// A player car (tag "Player") waits at the start facing +Z; ahead of it lie a
// trigger volume (tag "TestTrigger"), a kerb, a ramp and, at the end of the
// runway, a wall (tag "Wall"). A camera follows the car. Registered by the
// app under the name "TestTrack".
namespace engine {
class Scene;
}

// Where things are, in metres along +Z from the start (x = 0), for tests and the autopilot.
struct TestTrackLayout {
    static constexpr float triggerZ = 25.0f;  // centre of the 8 x 4 x 8 m trigger
    static constexpr float kerbZ = 55.0f;     // a 0.15 m high, 0.5 m deep kerb across the runway
    static constexpr float rampZ = 90.0f;     // foot of a 12 degree ramp, 1.2 m high at its top
    static constexpr float rampX = 15.0f;     // the ramp sits to the right of the runway
    static constexpr float wallZ = 160.0f;    // near face of the 3 m high wall across the runway
};

void BuildTestTrack(engine::Scene& scene);
