#pragma once
// The night city's rain. The city generator creates it, switched off, under its
// environment root; the gameplay shows it as its `rain` when the weather turns.
// Owns two particle systems: short falling streaks in a box above and ahead of
// the main camera, and ripples that spread on the road around it. It moves the
// emitters with the camera every frame, so the rain falls wherever the taxi is.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace content {

class CameraRain : public engine::Component {
public:
    // The rain root with its streaks (on the root) and ripples (a child), switched off.
    static CameraRain* Create(engine::GameObject* parent);

    engine::Ref<engine::ParticleSystem> streaks, ripples;
    float height = 9.0f;  // metres of the streak emitter above the camera
    float ahead = 8.0f;   // metres ahead of the camera, so the view holds the box's middle

    // Live streaks: what a run reports as the weather.
    int LiveStreaks() const;
    void LateUpdate() override;
};

}  // namespace content
