#pragma once
// A traffic signal for one approach of an intersection, placed by the city
// generator. From Start it cycles red (its red-light volume active and the
// lane's stop nodes holding traffic), yellow (traffic still held) and green,
// for the life of the signal. Its own trigger volume logs a taxi crossing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Light.h"
#include "engine/traffic/Node.h"

class SignalScript : public engine::Component {
public:
    enum class Phase { Red, Yellow, Green };
    static constexpr float kRedSeconds = 10.0f;
    static constexpr float kYellowSeconds = 1.0f;
    static constexpr float kGreenSeconds = 10.0f;
    static constexpr float kCycleSeconds = kRedSeconds + kYellowSeconds + kGreenSeconds;

    engine::Ref<engine::Light> Red;
    engine::Ref<engine::Light> Yellow;
    engine::Ref<engine::Light> Green;
    engine::Ref<engine::GameObject> SignalTrigger;  // red-light volume tagged "Traffic"
    // Stop-line nodes of the lanes this signal holds (stop during red and yellow).
    std::vector<engine::Ref<engine::WayControl>> wayControls;
    // Seconds into the cycle at Start: 0 starts red; crossing approaches use
    // kRedSeconds + kYellowSeconds so they are green while this one is red.
    float cycleOffset = 0.0f;

    Phase phase() const { return phase_; }

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine Cycle();
    void Show(Phase p);
    static void SetLamp(engine::Light* lamp, bool on);

    Phase phase_ = Phase::Red;
};
