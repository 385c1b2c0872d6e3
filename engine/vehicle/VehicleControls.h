#pragma once
// The driver's inputs for one vehicle. The player's keys, the touch pedals,
// the autopilot and replays all write this struct; VehicleController reads it
// at the start of every physics step. Values hold until written again.
namespace engine {

struct VehicleControls {
    float steer = 0;      // -1 full left .. 1 full right
    float throttle = 0;   // -1 full reverse .. 1 full forward
    float brake = 0;      // 0 .. 1
    float handbrake = 0;  // 0 .. 1
};

}  // namespace engine
