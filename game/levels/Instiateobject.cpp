/*
 * Start either spawns directly or queues Spawn through Invoke, with a delay drawn from DelayRange.
 */
#include "game/levels/Instiateobject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void Instiateobject::DelayRange(float time, float& low, float& high) {
    // A non-finite time becomes 0.5, so both bounds are 0.5; a time of -2 gives [0, 0.5] and 3
    // gives [0.5, 3].
    const float t = std::isfinite(time) ? time : 0.5f;
    low = std::max(0.0f, std::min(0.5f, t));
    high = std::max(0.0f, std::max(0.5f, t));
}

void Instiateobject::Start() {
    if (!Delay) {
        Spawn();
        return;
    }
    float low = 0, high = 0;
    DelayRange(time, low, high);
    Invoke(&Instiateobject::Spawn, engine::Random::Range(low, high));
}

void Instiateobject::Spawn() {
    if (!Object) return;
    engine::Transform* t = transform();
    engine::Instantiate(Object, t->position(), t->rotation(), t->parent());
}
