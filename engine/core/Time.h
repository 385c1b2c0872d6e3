#pragma once
// Clocks of the running engine. deltaTime is the scaled frame time (the fixed
// step inside FixedUpdate); time is scaled seconds since start and does not
// advance at time scale 0; the unscaled and real-time clocks always advance.
namespace engine {

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    // Negative or not-a-number scales are treated as 0.
    static void SetTimeScale(float scale);
    static unsigned long long frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
