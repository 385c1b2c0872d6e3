#pragma once
// How Rigidbody::AddForce interprets its vector.
namespace engine {

enum class ForceMode {
    Force,          // newtons, spread over the next step (mass matters)
    Acceleration,   // m/s^2 over the next step (mass ignored)
    Impulse,        // newton-seconds, at once (mass matters)
    VelocityChange  // m/s, at once (mass ignored)
};

}  // namespace engine
