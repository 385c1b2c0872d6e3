#pragma once
// Makes an obstacle the level car hit blink red and white until the level
// scene goes: the level car calls Blink on the published instance on an
// obstacle collision. One per level scene; its scheduled calls end with it.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class OnBlink : public engine::Component {
public:
    static engine::Ref<OnBlink> Instance;

    float delayOn = 0.25f;  // s white before each red
    float delayOff = 0.5f;  // s red before each white
    engine::Ref<engine::GameObject> BlinkObject;

    // Moves the blinking to `blinkObject` and starts a chain of blinks (a second
    // call starts a second chain, as the level car's hits come).
    void Blink(engine::GameObject* blinkObject);
    // Blink through the published instance, when there is one (taxi scenes have none).
    static void BlinkIfPresent(engine::GameObject* blinkObject);

    void BlinkOn();
    void BlinkOff();

    void Awake() override;
    void OnDestroy() override;

private:
    void Paint(bool red);
};
