#pragma once
// A delayed spawner placed in a course: before the first frame it creates
// `Object` at its own position and rotation under its parent, at once or,
// with `Delay`, after a random delay between 0.5 s and `time` s. The bounds
// are taken in order (a `time` below 0.5 s draws from [time, 0.5]) and the
// delay is never negative.
#include "engine/core/Component.h"
#include "engine/core/Template.h"

class Instiateobject : public engine::Component {
public:
    engine::TemplateRef Object;
    bool Delay = false;
    float time = 1.0f;  // upper bound of the random delay, seconds

    void Start() override;
    // The delay Start draws from, for a given `time`: [low, high], low >= 0.
    static void DelayRange(float time, float& low, float& high);

private:
    void Spawn();
};
