#pragma once
// The slow-motion trigger of a stunt ramp, on the ramp's trigger volume. When
// the level car enters it: slow motion (time scale 0.4), the reset button out
// of reach and the follow camera's ramp swing, which gives both back; the
// trigger then switches itself off for 2 s of game time, so one crossing
// fires once.
#include "engine/core/Component.h"

class SlomoCamScript : public engine::Component {
public:
    static constexpr float kSlowMotionScale = 0.4f;
    static constexpr float kRearmSeconds = 2.0f;  // game time

    void OnTriggerEnter(engine::Collider* other) override;
    void ActiveAgain();
};
