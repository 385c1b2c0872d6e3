/*
 * Reads the running engine's clock; the only write is the time scale. Inside a fixed step
 * deltaTime and time switch to the fixed values, so the same game code works in both kinds of
 * update.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

float Time::deltaTime() {
    const auto& c = Engine::Current().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().clock().fixedDeltaTime; }
double Time::time() {
    const auto& c = Engine::Current().clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
double Time::unscaledTime() { return Engine::Current().clock().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::Current().clock().unscaledTime; }
float Time::timeScale() { return Engine::Current().clock().timeScale; }
void Time::SetTimeScale(float scale) {
    // The negated test also catches not-a-number, which fails every comparison. So -1 becomes 0,
    // and 250 is cut to 100 below.
    if (!(scale >= 0.0f)) scale = 0.0f;
    if (scale > 100.0f) scale = 100.0f;
    detail::EngineAccess::Current().mutableClock().timeScale = scale;
}
unsigned long long Time::frameCount() { return Engine::Current().clock().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Current().clock().inFixedStep; }

}  // namespace engine
