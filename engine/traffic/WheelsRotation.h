#pragma once
// Spins decorative wheels of a traffic vehicle: 15 degrees a frame about their
// own x axis while the vehicle is moving and (for bikes) still ridden.
// Built into vehicle templates; runs every frame.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class WheelsRotation : public Component {
public:
    std::vector<Ref<Transform>> wheels;
    float degreesPerFrame = 15.0f;

    void Update() override;
};

}  // namespace engine
